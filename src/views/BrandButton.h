#pragma once

#include <QAbstractButton>
#include <QRect>

#include <functional>
#include <optional>

class WeatherModel;

// The brand mark of the picture's caption as a button ("Open Pelmora"). With a frame callback it
// reports its frame in its window's coordinates whenever that frame changes, and the empty
// rectangle when it leaves the screen; the live desktop lays a click-catching window over it.
class BrandButton : public QAbstractButton
{
    Q_OBJECT

public:
    using FrameReport = std::function<void(const QRect &)>;

    BrandButton(WeatherModel &model, FrameReport onMark, QWidget *parent = nullptr);
    ~BrandButton() override;

    QSize sizeHint() const override;
    // Only the mark's rim and glyph over a faint fill, as on the desktop's bars.
    void setOutlineOnly(bool outlineOnly);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The frame now, or the empty rectangle while not on screen; reported when it changed.
    void report();
    void watchAncestors();

    WeatherModel &m_model;
    FrameReport m_onMark;
    std::optional<QRect> m_reported;
    bool m_reportQueued = false;
    bool m_outlineOnly = false;
};
