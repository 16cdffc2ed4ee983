/*
 * Drives real windows for the tests and works out which control has, or should get, the keyboard.
 * Waiting is done by running the Qt event loop, so the program keeps reacting meanwhile. The
 * expected Tab order is built from the layout file's tree, while each control's current state
 * comes from the live form, matched by component name.
 */
#include "DesktopSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "LayoutParser.h"
#include "Resources.h"

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that comes true during the last 10 ms wait
    // still counts.
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

void Activate(TForm* form) {
    form->Show();
    QWidget* w = form->Widget();
    // A failed ASSERT leaves only this function; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << NameOf(form) << " never took the keyboard";
}

void PressKey(TForm* form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The handle is null until the widget has a native window, so the form must have been shown
    // first.
    QWindow* window = form->Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, key, modifiers);
    QTest::qWait(20);
}

TWinControl* FocusedControl(TForm* form) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != form->Widget()) return nullptr;
    TWinControl* best = nullptr;
    // The innermost control whose widget is or holds the focus widget.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(form->Components(i));
        if (!c || !c->Widget()) continue;
        // With a group box holding an edit, both match; the edit replaces the box because the
        // box's widget is its ancestor, whatever the component order.
        if (c->Widget() == focus || c->Widget()->isAncestorOf(focus))
            if (!best || best->Widget()->isAncestorOf(c->Widget())) best = c;
    }
    return best;
}

std::string NameOf(const TComponent* c) { return c ? std::string(c->Name) : "(none)"; }

namespace {

int tabOrderOf(const LayoutObject& o) {
    for (const LayoutObject::Prop& p : o.props)
        if (p.name == "TabOrder") return (int)p.value.integer;
    // Objects without a TabOrder sort after those that have one.
    return INT_MAX;
}

TWinControl* controlNamed(TForm* form, const AnsiString& name) {
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (form->Components(i)->Name == name)
            return dynamic_cast<TWinControl*>(form->Components(i));
    return nullptr;
}

bool takesTheKeyboard(TWinControl* c) {
    if (dynamic_cast<TGroupBox*>(c)) return false;
    if (!c->TabStop) return false;
    if (auto* radio = dynamic_cast<TRadioButton*>(c))
        if (!radio->Checked) return false;
    // The walk starts at the control itself and stops below the form, so a disabled or hidden form
    // does not empty the list.
    for (TControl* p = c; p && !dynamic_cast<TForm*>(p); p = p->Parent())
        if (!p->Visible || !p->Enabled) return false;
    return true;
}

}  // namespace

std::vector<TWinControl*> LayoutTabStops(TForm* form, const AnsiString& layoutFile) {
    QFile f(ResourcePath(layoutFile));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no layout " << layoutFile;
        return {};
    }
    LayoutObject root = ParseLayout(f.readAll().toStdString(), layoutFile);
    std::vector<TWinControl*> stops;
    std::function<void(const LayoutObject&)> walk = [&](const LayoutObject& o) {
        std::vector<const LayoutObject*> kids;
        for (const LayoutObject& k : o.children) kids.push_back(&k);
        // Orders 2, none, 0 become 0, 2, none; equal ones keep their file order.
        std::stable_sort(kids.begin(), kids.end(),
                         [](const LayoutObject* a, const LayoutObject* b) {
                             return tabOrderOf(*a) < tabOrderOf(*b);
                         });
        for (const LayoutObject* k : kids) {
            TWinControl* c = controlNamed(form, k->name);
            if (c && takesTheKeyboard(c)) stops.push_back(c);
            // Descends even when the control was left out, since a group box is no stop but its
            // children may be.
            walk(*k);
        }
    };
    walk(root);
    return stops;
}

bool Xdotool(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess p;
    p.start("xdotool", list);
    if (!p.waitForFinished(10000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
