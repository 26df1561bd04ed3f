#include "UiFixture.h"
#include "views/ContentView.h"
#include "views/ViewBackdrop.h"

#include <QApplication>

class TestContentView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preview()
    {
        UiFixture ui;
        ui.presetWeather();
        ui.presetPicture(7, QColor(180, 120, 60));
        ContentView view(*ui.model, *ui.fakes.stored, {}, {});
        view.resize(1280, 800);
        view.show();
        QTRY_VERIFY(view.backdrop().pictureId() == 7 && !view.backdrop().isFading());
        view.grab().save(QStringLiteral("/tmp/i13-preview.png"));
    }
};

PELMORA_TEST_MAIN(QApplication, TestContentView)
#include "tst_ContentView.moc"
