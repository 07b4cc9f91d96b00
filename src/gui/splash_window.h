#pragma once
// The picture shown for a few seconds when the main window opens.
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace arkelon {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 4000;

    // Shows the splash picture over the owner, centred on the screen; it closes itself.
    // False, and nothing shown, when a splash is already up or the picture is missing.
    static bool showFor(QWidget* owner);
    static bool showFor(QWidget* owner, const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SplashWindow(QWidget* owner, const QPixmap& picture);
    void finish();

    QPixmap picture_;
    QPointer<QWidget> owner_;
    QTimer timer_{this};
};

}  // namespace arkelon
