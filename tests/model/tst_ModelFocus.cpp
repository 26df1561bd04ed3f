/*
 * Tests how WeatherModel keeps a focus point and zoom for each picture: setFocus changes only the
 * parts it is given, the values are saved in a FocusOverrides record keyed by painting id and
 * survive a new settings store on the same file, and resetFocus drops the current picture's entry
 * and then takes the point found by the face detector. init gives every test fresh fakes, so the
 * fake detector's faces and gate are set per test. The last test holds the detector on a semaphore
 * so that a point for an older picture arrives only after the model has moved on.
 */
#include "FakeFaceDetector.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/DetectedFocus.h"
#include "pictures/FocusOverrides.h"
#include "platform/IniSettingsStore.h"

#include <QTemporaryDir>

namespace {

// Only the id matters to focus overrides, which are looked up by it; title and url are derived
// from it so each painting differs.
Painting painting(qint64 id)
{
    Painting p;
    p.id = id;
    p.title = QStringLiteral("Study %1").arg(id);
    p.url = QUrl(QStringLiteral("http://127.0.0.1:1/%1.jpg").arg(id));
    return p;
}

// A small solid image, enough for setImage to give the model a picture to examine.
QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

class TestModelFocus : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

private Q_SLOTS:
    // Fresh fakes per test, so overrides or detector faces set by one test never reach the next.
    void init()
    {
        m_fakes = installFakes();
    }

    void setFocusIsRememberedAcrossLaunches()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Pelmora.conf"));
        {
            IniSettingsStore store(path);
            StoredSettings settings(store);
            WeatherModel model(settings);
            model.setPainting(painting(41));
            model.setFocusPoint({0.5, 0.4});
            model.setZoom(1.3);
            // A nullopt keeps that part: x 0.2 replaces 0.5 while y stays 0.4, giving (0.2, 0.4),
            // and zoom stays 1.3.
            model.setFocus(0.2, std::nullopt, std::nullopt);
            QCOMPARE(model.focus(), QPointF(0.2, 0.4));
            QCOMPARE(model.zoom(), 1.3);
            QVERIFY(model.focusIsCustom());
            // Only the zoom changes here; the relaunched store must read 1.8, not 1.3.
            model.setFocus(std::nullopt, std::nullopt, 1.8);
            QCOMPARE(model.focus(), QPointF(0.2, 0.4));
        }
        // A new store on the same file, as after a relaunch.
        IniSettingsStore relaunched(path);
        StoredSettings settings(relaunched);
        const FocusOverrides overrides(settings.record(Keys::focusOverrides));
        QCOMPARE(overrides.focus(41), std::optional(QPointF(0.2, 0.4)));
        QCOMPARE(overrides.zoom(41), 1.8);
    }

    void setFocusWithoutAPictureChangesNothing()
    {
        WeatherModel model(*m_fakes.stored);
        // No painting is set, so the call changes nothing and writes no focusOverrides key;
        // resetFocus writes none either.
        model.setFocus(0.2, 0.3, 2);
        QCOMPARE(model.focus(), QPointF(0.5, 0.5));
        QCOMPARE(model.zoom(), 1.0);
        QVERIFY(!model.focusIsCustom());
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("focusOverrides")));
        model.resetFocus();
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("focusOverrides")));
    }

    void resetFocusForgetsAndFindsTheFocusAgain()
    {
        // An override for picture 43, saved before the model exists, shows that a reset removes
        // only the current picture's entry.
        FocusOverrides(m_fakes.stored->record(Keys::focusOverrides)).save(43, {0.9, 0.9}, 1.2);
        m_fakes.faceDetector->faces = {{{0.4, 0.0, 0.2, 0.2}, 0.9}};
        WeatherModel model(*m_fakes.stored);
        model.setPainting(painting(42));
        model.setImage(picture());
        model.setFocus(0.1, 0.2, 2.5);

        model.resetFocus();
        QVERIFY(!model.focusIsCustom());
        QCOMPARE(model.zoom(), 1.0);
        QCOMPARE(model.focusOverrides().focus(42), std::nullopt);
        // Other pictures keep theirs.
        QCOMPARE(model.focusOverrides().focus(43), std::optional(QPointF(0.9, 0.9)));
        // The face spans x 0.4 to 0.6 and y 0.0 to 0.2, so its middle is (0.5, 0.1); a fifth of
        // its 0.2 height above that gives y 0.06. QTRY waits for the detected point.
        QTRY_COMPARE(model.focus(), QPointF(0.5, 0.06));
    }

    void resetFocusWithoutAnImageCentres()
    {
        WeatherModel model(*m_fakes.stored);
        model.setPainting(painting(44));
        model.setFocusPoint({0.1, 0.1});
        model.setZoom(3);
        model.resetFocus();
        QCOMPARE(model.zoom(), 1.0);
        QTRY_COMPARE(model.focus(), QPointF(0.5, 0.5));
        // Without an image nothing is examined: the detector is never called and the focus goes
        // back to the centre.
        QCOMPARE(m_fakes.faceDetector->detections.load(), 0);
    }

    // A point found for the previous picture does not move the one shown now.
    void lateFocusForAnotherPictureIsDropped()
    {
        QSemaphore gate;
        // The gate holds the detector until released, so the point for 45 is found only after the
        // model shows 46.
        m_fakes.faceDetector->gate = &gate;
        m_fakes.faceDetector->faces = {{{0.4, 0.0, 0.2, 0.2}, 0.9}};
        WeatherModel model(*m_fakes.stored);
        model.setPainting(painting(45));
        model.setImage(picture());
        model.resetFocus();
        model.setPainting(painting(46));
        model.setFocusPoint({0.3, 0.7});
        gate.release();
        // Waiting until 45 has a detected point, then processing events, lets any late result
        // reach the model before the check.
        QTRY_VERIFY(DetectedFocus::value(45));
        QCoreApplication::processEvents();
        QCOMPARE(model.focus(), QPointF(0.3, 0.7));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestModelFocus)
#include "tst_ModelFocus.moc"
