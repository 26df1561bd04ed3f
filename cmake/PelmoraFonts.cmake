# The two font families of the views, Rajdhani (digits, times, labels) and Bricolage Grotesque
# (texts), both under the SIL Open Font Licence. The build takes their TTF files and licence texts
# from the npm packages below at a pinned version, checks every file against the SHA-256 recorded
# here, and embeds them as resources under :/Fonts. No font file is kept in the repository.

find_program(NPM_EXECUTABLE npm REQUIRED)

set(PELMORA_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)

# pelmora_npm_files(<package@version> <member> <name in :/Fonts> <sha256> ...)
# Appends the files' build paths to PELMORA_FONT_FILES.
function(pelmora_npm_files package)
    set(entries)
    set(outputs)
    set(args ${ARGN})
    while(args)
        list(POP_FRONT args member name sha256)
        set(output ${PELMORA_FONT_DIR}/Fonts/${name})
        list(APPEND entries "${member}|${output}|${sha256}")
        list(APPEND outputs ${output})
    endwhile()
    list(JOIN entries "," files)
    string(MAKE_C_IDENTIFIER "${package}" work)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND}
            -DNPM=${NPM_EXECUTABLE}
            -DPACKAGE=${package}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/npm-${work}
            "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/FetchNpmFiles.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/FetchNpmFiles.cmake
        COMMENT "Fetching ${package}"
        VERBATIM)
    set(PELMORA_FONT_FILES ${PELMORA_FONT_FILES} ${outputs} PARENT_SCOPE)
endfunction()

set(PELMORA_FONT_FILES)
pelmora_npm_files(@expo-google-fonts/rajdhani@0.4.1
    package/300Light/Rajdhani_300Light.ttf Rajdhani-Light.ttf 9ee65da3e003d283571920f845141c3f3615f34c685357a13f8982a0b5754fea
    package/400Regular/Rajdhani_400Regular.ttf Rajdhani-Regular.ttf f0ba67d6ef91bcff8b0e43a051f7483dd83ebfcade19880cd15df29890234d2e
    package/500Medium/Rajdhani_500Medium.ttf Rajdhani-Medium.ttf 88a3937dc5d0d96d6b1a313b82802b78541bfdb5c004a208dfeab56192938538
    package/600SemiBold/Rajdhani_600SemiBold.ttf Rajdhani-SemiBold.ttf 5fd51c1334cafd3654059b0ee61aa470088a70e4637a9cfc0274557c751eb0cd
    package/700Bold/Rajdhani_700Bold.ttf Rajdhani-Bold.ttf 0e2754864bf70da4f279189b713026551927c0c10258ff6dd431ff71fd6c8dd0
    package/LICENSE_FONT Rajdhani-OFL.txt f62ef357d3a1c3d27edd35a6e1ba350e8a8d13499797964eeadefbf0b3b15d1f)
pelmora_npm_files(@expo-google-fonts/bricolage-grotesque@0.4.1
    package/400Regular/BricolageGrotesque_400Regular.ttf BricolageGrotesque-Regular.ttf 972a6d098c9867ae131d0ea99e221e63976b11a19d4b931c2c7ace525674e4f6
    package/500Medium/BricolageGrotesque_500Medium.ttf BricolageGrotesque-Medium.ttf ee0acd8d26be4db41a226d13df38498d2fc3cf41f5f6ef2680ee65bc01daebff
    package/600SemiBold/BricolageGrotesque_600SemiBold.ttf BricolageGrotesque-SemiBold.ttf 98b4cb4282c410616eeebd5172bf0104024afebbcfe90a1fe2cd45f4773ca2fe
    package/700Bold/BricolageGrotesque_700Bold.ttf BricolageGrotesque-Bold.ttf a737b146fe0d77ffe8a86e3cd16700dd431d3b1e420d4fd80e142cd68a1cb50d
    package/LICENSE_FONT BricolageGrotesque-OFL.txt 4b5a7d8f37f5602621c8a8d7358a6a2e71317e6c231c661e15aef0275d3e07ba)

# Embeds the fonts and their licence texts in a target's resources.
function(pelmora_add_fonts target)
    qt_add_resources(${target} pelmora_fonts
        PREFIX /
        BASE ${PELMORA_FONT_DIR}
        FILES ${PELMORA_FONT_FILES})
endfunction()
