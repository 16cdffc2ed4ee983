/*
 * Turns a parsed layout file into live controls on a form. FormBindings collects the form's
 * members and handlers by name, and one LayoutLoader then walks the parsed tree depth first: it
 * creates each control, gives it its parent, applies its properties and events, then builds its
 * children. The names met on the way gather in two sets. After the walk these are compared with
 * the bindings, so a mismatch in either direction raises an Exception.
 */
#include "LayoutLoader.h"

#include <QFile>
#include <QString>

#include <set>

#include "LayoutParser.h"
#include "Resources.h"

// ---- bindings ------------------------------------------------------------------

void FormBindings::addControl(const char* name, const void* member, const LayoutClass& layout,
                              std::function<TControl*(TComponent*)> create) {
    if (controls_.count(name)) throw Exception(AnsiString("control ") + name + " registered twice");
    // Two names for one member would build two controls, and the second would overwrite the
    // pointer to the first.
    for (const auto& c : controls_)
        if (c.second.member == member)
            throw Exception(AnsiString("controls ") + c.first + " and " + name +
                            " registered to the same member");
    // Only the address of the layout table is kept, so the table must outlive the bindings.
    controls_[name] = Control{member, &layout, std::move(create)};
}

// A handler name must be unique across all three kinds, not just within its own map. The loader
// notes bound handlers in one set of names, so a name shared by two kinds would count as bound for
// both.
void FormBindings::checkNewHandler(const char* name) const {
    if (notifyHandlers_.count(name) || keyHandlers_.count(name) || closeHandlers_.count(name))
        throw Exception(AnsiString("handler ") + name + " registered twice");
}

void FormBindings::AddHandler(const char* name, TNotifyEvent h) {
    checkNewHandler(name);
    notifyHandlers_[name] = std::move(h);
}

void FormBindings::AddHandler(const char* name, TKeyPressEvent h) {
    checkNewHandler(name);
    keyHandlers_[name] = std::move(h);
}

void FormBindings::AddHandler(const char* name, TCloseEvent h) {
    checkNewHandler(name);
    closeHandlers_[name] = std::move(h);
}

// ---- loader --------------------------------------------------------------------

class LayoutLoader {
public:
    LayoutLoader(TWinControl& form, const LayoutClass& formLayout, const FormBindings& bindings,
                 const AnsiString& fileName)
        : form_(form), formLayout_(formLayout), bindings_(bindings), file_(fileName) {}

    void load() {
        QFile f(ResourcePath(file_));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(file_ + ": layout not found in the resources");
        std::string text = f.readAll().toStdString();
        LayoutObject root = ParseLayout(text, file_);
        form_.Name = root.name;
        applyProperties(form_, formLayout_, root);
        for (const LayoutObject& child : root.children) build(child, &form_);
        // These checks need the whole tree walked first, since build() fills seen_ and
        // applyProperties() fills boundHandlers_.
        for (const auto& control : bindings_.controls_)
            if (!seen_.count(control.first))
                throw Exception(file_ + ": control " + control.first +
                                " is missing from the layout");
        checkEveryHandlerBound(bindings_.notifyHandlers_);
        checkEveryHandlerBound(bindings_.keyHandlers_);
        checkEveryHandlerBound(bindings_.closeHandlers_);
        // Runs last, once the controls all have their parents and properties.
        ApplyTabOrder(&form_);
    }

private:
    TWinControl& form_;
    const LayoutClass& formLayout_;
    const FormBindings& bindings_;
    AnsiString file_;
    // Names are compared exactly, capitals included.
    std::set<std::string> seen_;           // controls built
    std::set<std::string> boundHandlers_;  // handlers an event names

    [[noreturn]] void fail(int line, const AnsiString& object, const AnsiString& what) const {
        throw Exception(file_ + ", line " + std::to_string(line) + ": " + object + ": " + what);
    }

    // All checks on the name and class come before create(), so a rejected entry leaves the form's
    // member untouched. Controls built before a failure are not undone here.
    void build(const LayoutObject& o, TWinControl* parent) {
        if (!LayoutClass::IsKnownClass(o.className))
            fail(o.line, o.name, "unknown control class " + o.className);
        auto binding = bindings_.controls_.find(o.name);
        if (binding == bindings_.controls_.end())
            fail(o.line, o.name, "control not registered by the form");
        if (seen_.count(o.name)) fail(o.line, o.name, "control named twice");
        const FormBindings::Control& registered = binding->second;
        if (registered.layout->ClassName() != o.className)
            fail(o.line, o.name, "registered with another class than " + o.className);
        // The form is the owner at every depth, while the parent is the enclosing container. The
        // call also sets the form's member, so that pointer is valid before any property is
        // applied.
        TControl* c = registered.create(&form_);
        seen_.insert(o.name);
        c->Name = o.name;
        c->SetParent(parent);
        applyProperties(*c, *registered.layout, o);
        if (o.children.empty()) return;
        // Tested only when there are children, so a control that is no TWinControl is fine as a
        // leaf.
        TWinControl* container = dynamic_cast<TWinControl*>(c);
        if (!container) fail(o.line, o.name, "a " + o.className + " cannot hold controls");
        for (const LayoutObject& child : o.children) build(child, container);
    }

    void applyProperties(TComponent& c, const LayoutClass& layout, const LayoutObject& o) {
        for (const LayoutObject::Prop& p : o.props) {
            LayoutEventSlot slot;
            // Events are looked up first; a name that is no event goes to SetProperty, which
            // reports an unknown name or bad value.
            if (layout.FindEvent(c, p.name, slot)) {
                bindEvent(slot, o.name, p);
                continue;
            }
            try {
                layout.SetProperty(c, p.name, p.value);
            } catch (Exception& e) {
                // The conversion errors name just the property, so the line and the control are
                // added here. Event errors already carry both and stay outside the try.
                fail(p.line, o.name, e.Message);
            }
        }
    }

    // The handler the form registered under that name, of the event's kind.
    template <class H>
    H handler(const std::map<std::string, H>& handlers, const AnsiString& object,
              const LayoutObject::Prop& p) {
        if (p.value.kind != LayoutValue::Identifier)
            fail(p.line, object, p.name + " needs a handler name");
        const AnsiString& name = p.value.text;
        auto it = handlers.find(name);
        // The handler is returned as a copy and stays registered, so several events may name the
        // same one.
        if (it != handlers.end()) {
            boundHandlers_.insert(name);
            return it->second;
        }
        // Found under another kind: this tells a handler with the wrong signature apart from a
        // misspelt name.
        if (bindings_.notifyHandlers_.count(name) || bindings_.keyHandlers_.count(name) ||
            bindings_.closeHandlers_.count(name))
            fail(p.line, object, "handler " + name + " is of the wrong kind for " + p.name);
        fail(p.line, object, "unknown handler " + name);
    }

    void bindEvent(const LayoutEventSlot& slot, const AnsiString& object,
                   const LayoutObject::Prop& p) {
        // The pointer set in the slot decides which map is searched, and so which handler
        // signature is accepted.
        if (slot.notify) *slot.notify = handler(bindings_.notifyHandlers_, object, p);
        if (slot.keyPress) *slot.keyPress = handler(bindings_.keyHandlers_, object, p);
        if (slot.close) *slot.close = handler(bindings_.closeHandlers_, object, p);
    }

    template <class H>
    void checkEveryHandlerBound(const std::map<std::string, H>& handlers) const {
        for (const auto& h : handlers)
            if (!boundHandlers_.count(h.first))
                throw Exception(file_ + ": handler " + h.first +
                                " is bound by no control of the layout");
    }
};

void LoadFormLayout(TWinControl& form, const LayoutClass& formLayout, const FormBindings& bindings,
                    const AnsiString& fileName) {
    LayoutLoader(form, formLayout, bindings, fileName).load();
}
