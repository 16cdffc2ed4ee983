// Helpers of the class-library tests.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>

#include <gtest/gtest.h>

#include "ClassLibrary.h"

// Timers of a test die with it, so none fires into the next test's (or a dead) frame.
class TimerScope {
public:
    TimerScope() : previous_(current()) { current() = &context_; }
    ~TimerScope() { current() = previous_; }
    static QObject*& current() {
        static QObject* scope = nullptr;
        return scope;
    }

private:
    QObject context_;
    QObject* previous_;
};

// Runs `action` from the event loop after `ms` milliseconds (inside a modal loop or Run).
inline void After(int ms, std::function<void()> action) {
    QObject* context = TimerScope::current() ? TimerScope::current() : qApp;
    QTimer::singleShot(ms, context, std::move(action));
}

// Fails the test instead of hanging when a loop never ends: closes the modal window and
// leaves the application's loop.
class Watchdog {
public:
    explicit Watchdog(int ms = 5000) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the event loop did not end in time";
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            if (Application && Application->MainForm) Application->MainForm->Close();
        });
        timer_.start(ms);
    }

private:
    QTimer timer_;
};

// Each test starts and ends without forms; no window closing ends the process's loop.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qApp->setQuitOnLastWindowClosed(false);
        Application->DestroyForms();
    }
    void TearDown() override { Application->DestroyForms(); }
    TimerScope timers_;
};

// A left click in the middle of a widget, delivered through its window as the platform
// would (so modality applies).
inline void ClickThroughWindow(QWidget* w) {
    QWindow* window = w->window()->windowHandle();
    QPoint p = w->mapTo(w->window(), w->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
}
