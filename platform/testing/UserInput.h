// Mouse input as the window system delivers it: through the application to the window under the
// mouse, where modality and hover tracking act, not to a control's handler directly.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "Controls.h"

// A point of a control in its window's coordinates.
inline QPoint InWindow(const TControl* c, QPoint at) { return c->Widget()->mapTo(c->Widget()->window(), at); }

inline void ClickAsTheUser(const TControl* c, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(c->Widget()->window()->windowHandle(), button, Qt::NoModifier, InWindow(c, at));
}

// The mouse comes to rest over a point of a control. The screen's pointer goes there first, as the
// window system's does, since Qt places the enters and leaves it makes up itself by that pointer
// (the test platform hands its moves to the first window there, whatever lies on top).
inline void MoveAsTheUser(const TControl* c, QPoint at) {
    QCursor::setPos(c->Widget()->mapToGlobal(at));
    QApplication::processEvents();
    QTest::mouseMove(c->Widget()->window()->windowHandle(), InWindow(c, at));
}
