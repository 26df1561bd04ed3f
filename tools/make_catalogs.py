#!/usr/bin/env python3
"""Makes resources/MetCatalog.json and resources/PhotoCatalog.json from the tables beside it.

    tools/make_catalogs.py

met_paintings.tsv, met_paintings_more.tsv and met_weather_more.tsv give the paintings,
met_photographs.tsv and met_photographs_more.tsv the early photographs, in that order; only rows
marked suitable are kept, less the works that tag-review.tsv leaves out. The proposed sky, light and
season tags are kept except those listed in tag-review.tsv. A catalog's "highlights" name, by id, the
artists of the subjects its caption in Settings speaks of, for those artists the catalog holds. The
same tables always give the same files. Standard library only.
"""

import collections
import json
import pathlib
import sys
import unicodedata
import urllib.parse

TOOLS = pathlib.Path(__file__).resolve().parent
RESOURCES = TOOLS.parent / "resources"

CATALOGS = {
    "MetCatalog.json": ["met_paintings.tsv", "met_paintings_more.tsv", "met_weather_more.tsv"],
    "PhotoCatalog.json": ["met_photographs.tsv", "met_photographs_more.tsv"],
}
# Subject -> artist name, per catalog: whose works the Settings caption names for each subject.
HIGHLIGHTS = {
    "PhotoCatalog.json": {"seas": "Gustave Le Gray", "yosemite": "Carleton E. Watkins"},
}
COLUMNS = ["objectID", "title", "artist", "artistID", "date", "url", "urlSmall", "sky", "light",
           "season", "mood", "suitable", "tagnote", "source"]
WORDS = {
    "sky": ["clear", "partly", "overcast", "fog", "rain", "storm", "snow", "wind"],
    "light": ["day", "night", "golden"],
    "season": ["spring", "summer", "autumn", "winter"],
}
# A review line with this field leaves the whole work out of the catalogs.
WHOLE_WORK = "suitable"
# A work without a named artist is shown under the name the museum uses for one.
NAMELESS = "Unknown"
# Artists the catalogs shipped under an id made from the name before a table gave the museum's
# number keep that id: saved artist choices and favourites name artists by id.
SHIPPED_IDS = {
    "Katsushika Hokusai": "katsushika-hokusai",
    "Utagawa Hiroshige": "utagawa-hiroshige",
}


def fail(message):
    sys.exit(f"make_catalogs: {message}")


def read_table(name):
    lines = (TOOLS / name).read_text(encoding="utf-8").splitlines()
    if not lines or lines[0].split("\t") != COLUMNS:
        fail(f"{name}: unexpected header")
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        if len(cells) != len(COLUMNS):
            fail(f"{name}:{number}: {len(cells)} columns")
        rows.append(dict(zip(COLUMNS, (cell.strip() for cell in cells))))
    return rows


def read_review():
    dropped = {}
    text = (TOOLS / "tag-review.tsv").read_text(encoding="utf-8")
    for number, line in enumerate(text.splitlines(), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if len(cells) != 3 or (cells[1] not in WORDS and cells[1] != WHOLE_WORK) \
                or not cells[0].isdigit():
            fail(f"tag-review.tsv:{number}: expected objectID, field and reason")
        key = (int(cells[0]), cells[1])
        if key in dropped:
            fail(f"tag-review.tsv:{number}: {cells[0]} {cells[1]} listed twice")
        dropped[key] = number
    return dropped


def slug(name):
    # A stable id for an artist the museum gives no number: the name in lower-case ASCII words.
    ascii_name = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode("ascii")
    words = "".join(c if c.isalnum() else " " for c in ascii_name.lower()).split()
    if not words:
        fail(f"no id can be made from the artist name {name!r}")
    return "-".join(words)


def image_address(row):
    # Spaces and other characters outside URLs are percent-encoded; existing escapes stay.
    address = urllib.parse.quote(row["url"], safe=":/?#[]@!$&'()*+,;=%~")
    parts = urllib.parse.urlsplit(address)
    if parts.scheme == "http":
        # Some sources keep the museum's older plain addresses; the same host serves them on https.
        parts = parts._replace(scheme="https")
        address = urllib.parse.urlunsplit(parts)
    if parts.scheme != "https" or not parts.hostname:
        fail(f"{row['objectID']}: the image address is not https with a host: {row['url']!r}")
    return address


def artist_ids(tables):
    """One id per artist name over both tables: the id already shipped, else the museum's number
    where any row gives it, else one made from the name."""
    numbers = collections.defaultdict(set)
    for rows in tables.values():
        for row in rows:
            name = row["artist"] or NAMELESS
            if row["artistID"]:
                if not row["artistID"].isdigit():
                    fail(f"{row['objectID']}: artist id {row['artistID']!r} is not a number")
                numbers[name].add(row["artistID"])
            else:
                numbers[name]
    ids = {}
    for name, found in numbers.items():
        if len(found) > 1:
            fail(f"the artist {name!r} has several ids: {sorted(found)}")
        if name in SHIPPED_IDS:
            ids[name] = SHIPPED_IDS[name]
        else:
            ids[name] = found.pop() if found else slug(name)
    owners = collections.defaultdict(list)
    for name, artist_id in ids.items():
        owners[artist_id].append(name)
    for artist_id, names in owners.items():
        if len(names) > 1:
            fail(f"the artists {sorted(names)} share the id {artist_id!r}")
    return ids


def make_catalog(rows, ids, dropped, used):
    artists, works = {}, []
    for row in rows:
        if row["suitable"] not in ("yes", "no"):
            fail(f"{row['objectID']}: suitable is {row['suitable']!r}")
        if row["suitable"] != "yes":
            continue
        if not row["objectID"].isdigit():
            fail(f"objectID {row['objectID']!r} is not a number")
        number = int(row["objectID"])
        if (number, WHOLE_WORK) in dropped:
            used.add((number, WHOLE_WORK))
            continue
        name = row["artist"] or NAMELESS
        artists.setdefault(ids[name], name)
        work = {"id": number, "a": ids[name], "t": row["title"], "d": row["date"],
                "u": image_address(row)}
        if row["mood"]:
            work["m"] = row["mood"]
        for field, words in WORDS.items():
            value = row[field]
            if not value:
                continue
            if value not in words:
                fail(f"{number}: {field} {value!r} is not a word of the weather match")
            if (number, field) in dropped:
                used.add((number, field))
            else:
                work[field] = value
        works.append(work)
    return {"artists": [{"id": i, "name": n} for i, n in artists.items()], "works": works}


def highlights(subjects, ids, catalog):
    # Only artists the catalog holds: the caption must not name anyone whose works are not there.
    held = {artist["id"] for artist in catalog["artists"]}
    return {subject: ids[name] for subject, name in subjects.items()
            if name in ids and ids[name] in held}


def write_json(path, catalog):
    # One artist or work to a line, so that changes read well in a diff.
    def block(items):
        return ",\n".join("    " + json.dumps(item, ensure_ascii=False) for item in items)

    text = '{\n  "artists": [\n' + block(catalog["artists"]) + "\n  ],\n"
    if catalog.get("highlights"):
        text += '  "highlights": ' + json.dumps(catalog["highlights"], ensure_ascii=False) + ",\n"
    text += '  "works": [\n' + block(catalog["works"]) + "\n  ]\n}\n"
    path.write_text(text, encoding="utf-8")


def summary(catalogs):
    works = [w for catalog in catalogs.values() for w in catalog["works"]]
    print(", ".join(f"{name}: {len(c['works'])} works, {len(c['artists'])} artists"
                    for name, c in catalogs.items()))
    skies = WORDS["sky"] + [""]
    lights = WORDS["light"] + [""]
    counts = collections.Counter((w.get("sky", ""), w.get("light", "")) for w in works)
    print("sky \\ light " + "".join(f"{light or '(none)':>8}" for light in lights) + "   total")
    for sky in skies:
        row = [counts[(sky, light)] for light in lights]
        print(f"{sky or '(none)':<12}" + "".join(f"{n:>8}" for n in row) + f"{sum(row):>8}")
    totals = [sum(counts[(sky, light)] for sky in skies) for light in lights]
    print(f"{'total':<12}" + "".join(f"{n:>8}" for n in totals) + f"{sum(totals):>8}")


def main():
    read = {name: read_table(name) for names in CATALOGS.values() for name in names}
    seen = {}
    for name, rows in read.items():
        for row in rows:
            if row["objectID"] in seen:
                fail(f"objectID {row['objectID']} occurs twice ({seen[row['objectID']]}, {name})")
            seen[row["objectID"]] = name
    tables = {out: [row for name in names for row in read[name]] for out, names in CATALOGS.items()}
    ids = artist_ids(tables)
    dropped = read_review()
    used = set()
    catalogs = {out: make_catalog(rows, ids, dropped, used) for out, rows in tables.items()}
    for out, subjects in HIGHLIGHTS.items():
        catalogs[out]["highlights"] = highlights(subjects, ids, catalogs[out])
    stale = sorted(dropped.keys() - used, key=dropped.get)
    if stale:
        fail("tag-review.tsv names tags that no kept work proposes, or works not marked suitable: "
             + ", ".join(f"line {dropped[k]}" for k in stale))
    RESOURCES.mkdir(exist_ok=True)
    for out, catalog in catalogs.items():
        write_json(RESOURCES / out, catalog)
    summary(catalogs)


if __name__ == "__main__":
    main()
