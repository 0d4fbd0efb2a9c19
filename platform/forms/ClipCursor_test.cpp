/*
 * Checks that a clip rectangle moves the mouse points a control receives to the nearest point
 * inside it, and that lifting the rectangle ends this. Events are sent straight to the control's
 * Qt widget, and its handlers append each point to one list. The list is compared at the end, so
 * the order of the sends matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "Forms.h"
#include "StdCtrls.h"

namespace {

// Mouse events as the window system delivers them, at a point of the control.
void Send(TControl* c, QEvent::Type type, TPoint at, Qt::MouseButton button) {
    QPointF local(at.X, at.Y), global = c->Widget()->mapToGlobal(local);
    // A release reports no buttons still held; every other event reports the left one down, as in
    // a drag.
    QMouseEvent e(type, local, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(c->Widget(), &e);
}

TEST(ClipCursorTest, EventsFromBeyondTheRectangleArriveAtItsEdgeUntilItIsLifted) {
    auto form = std::make_unique<TForm>(Application);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 100, 80);
    form->Show();
    std::vector<TPoint> seen;
    panel->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { seen.push_back(Point(x, y)); };
    panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { seen.push_back(Point(x, y)); };

    // ClipCursor is given screen coordinates, so the corners, chosen in the panel's own, are
    // converted first.
    const TPoint tl = panel->ClientToScreen(Point(2, 2)), br = panel->ClientToScreen(Point(98, 78));
    const TRect clip = Rect(tl.X, tl.Y, br.X, br.Y);
    ClipCursor(&clip);
    TRect r;
    ASSERT_TRUE(CursorClipRect(r));
    EXPECT_EQ(r, clip);
    Send(panel, QEvent::MouseMove, Point(50, 40), Qt::NoButton);
    Send(panel, QEvent::MouseMove, Point(-30, 200), Qt::NoButton);
    Send(panel, QEvent::MouseMove, Point(98, 1), Qt::NoButton);
    Send(panel, QEvent::MouseButtonRelease, Point(400, 400), Qt::LeftButton);
    ClipCursor(nullptr);
    EXPECT_FALSE(CursorClipRect(r));
    Send(panel, QEvent::MouseMove, Point(-30, 200), Qt::NoButton);

    // The clip covers x 2 to 97 and y 2 to 77 in the panel. So (-30, 200) arrives as (2, 77) and
    // (98, 1) as (97, 2), while the last move, sent after lifting, is unchanged.
    const std::vector<TPoint> expected = {{50, 40}, {2, 77}, {97, 2}, {97, 77}, {-30, 200}};
    EXPECT_EQ(seen, expected) << "the right and bottom edges lie outside";
}

}  // namespace
