// The loader that builds a form's controls from its layout file and binds their events to
// the form's handlers. It knows no control class: each control's class comes from the
// member the form registered, each property and event from that class's layout table.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Control.h"

// What a form class registers for its layout: its control members and its handlers, each
// under the name the layout gives it.
class FormBindings {
public:
    // The member is set when the loader builds the control (of the member's class).
    template <class C>
    void AddControl(const char* name, C** member) {
        addControl(name, member, C::Layout(), [member](TComponent* owner) -> TControl* {
            C* c = new C(owner);
            *member = c;
            return c;
        });
    }
    void AddHandler(const char* name, TNotifyEvent h);
    void AddHandler(const char* name, TKeyPressEvent h);
    void AddHandler(const char* name, TCloseEvent h);

private:
    friend class LayoutLoader;
    struct Control {
        const void* member;
        const LayoutClass* layout;
        std::function<TControl*(TComponent* owner)> create;
    };
    std::map<std::string, Control> controls_;
    std::map<std::string, TNotifyEvent> notifyHandlers_;
    std::map<std::string, TKeyPressEvent> keyHandlers_;
    std::map<std::string, TCloseEvent> closeHandlers_;
    void addControl(const char* name, const void* member, const LayoutClass& layout,
                    std::function<TControl*(TComponent*)> create);
    void checkNewHandler(const char* name) const;
};

// Loads the layout resource `fileName` onto `form`, whose own properties follow
// `formLayout`. Raises an Exception naming the file when the layout and the bindings
// disagree: an unknown class, property or handler; a control the form did not register,
// or registered with another class; a registered control missing from the layout; a
// registered handler that no event of the layout names.
void LoadFormLayout(TWinControl& form, const LayoutClass& formLayout, const FormBindings& bindings,
                    const AnsiString& fileName);
