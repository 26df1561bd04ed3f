#pragma once

#include <QPoint>
#include <QRect>


struct xcb_connection_t;

// A second client on the test's X server, acting as the user or another program would: it moves
// and clicks the pointer through the X server's test extension and takes the keyboard focus.
// Each action has reached the server when it returns.
class XTestClient
{
public:
    XTestClient();
    ~XTestClient();

    XTestClient(const XTestClient &) = delete;
    XTestClient &operator=(const XTestClient &) = delete;

    void moveTo(QPoint point);
    // A click at the point with a button (1 left, 3 right).
    void click(QPoint point, unsigned char button = 1);
    // Gives the keyboard focus to a window, as a click on it would.
    void focus(unsigned int window);
    // Shows a window of this client's own, as another program would, and gives it the focus once
    // the window manager has it on the screen. False when it never got there.
    bool focusOwnWindow();
    // Waits until a window manager takes new windows into its frames (openbox starts beside the
    // test, and a window mapped before it is ready may never be shown). False when none does.
    bool waitForWindowManager();

private:
    // A round trip: the server has acted on everything sent before it answers.
    void sync();
    unsigned int createWindow(QRect frame);
    // Asks the server every 50 ms, `attempts` times at most.
    template<typename Condition>
    bool waitFor(int attempts, Condition condition);

    xcb_connection_t *m_connection;
    unsigned int m_root;
    unsigned int m_window = 0;
};
