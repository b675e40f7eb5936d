#pragma once
// The check that a function runs in the main thread (the thread of the application object).
// Debug builds stop at the first call from another thread; without an application object every
// thread passes.

#include <QCoreApplication>
#include <QThread>

inline void HauptThreadPruefen() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}
