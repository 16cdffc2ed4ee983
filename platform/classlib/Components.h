// Components and their owner tree, the event types, string lists, and the table by which
// each class says what a layout file may give it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LayoutValue.h"
#include "Property.h"
#include "SysUtils.h"

class TObject {
public:
    virtual ~TObject() = default;
};

typedef std::function<void(TObject*)> TNotifyEvent;
typedef std::function<void(TObject*, char&)> TKeyPressEvent;
enum TCloseAction { caNone, caHide, caFree, caMinimize };
typedef std::function<void(TObject*, TCloseAction&)> TCloseEvent;

class LayoutClass;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent* Owner;
    AnsiString Name;
    int ComponentCount() const { return (int)components_.size(); }
    TComponent* Components(int i) const { return components_[i]; }

    // What a layout file may give a component: its name.
    static const LayoutClass& Layout();
    // The table of the object's own class; each class with a table of its own returns it.
    virtual const LayoutClass& ClassLayout() const { return Layout(); }
    // A property read from a layout file, through the table of the object's class; an
    // unknown name raises an Exception.
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value);

protected:
    void destroyComponents();  // newest first

private:
    std::vector<TComponent*> components_;  // owned
    void removeComponent(TComponent* c);
};

// ---- layout tables -------------------------------------------------------------

// Where a layout's event is stored on a control: exactly one of the three kinds is set.
struct LayoutEventSlot {
    TNotifyEvent* notify = nullptr;
    TKeyPressEvent* keyPress = nullptr;
    TCloseEvent* close = nullptr;
};

// The properties and events a layout file may give the objects of one class, chained to
// the table of its base class. Each table is built once, by its class's Layout().
class LayoutClass {
public:
    typedef std::function<void(TComponent&, const LayoutEntry&)> Setter;
    typedef std::function<LayoutEventSlot(TComponent&)> EventAccess;

    LayoutClass(const char* className, const LayoutClass* base);

    const AnsiString& ClassName() const { return className_; }
    // Raises an Exception "unknown property NAME" when neither this class nor a base has it.
    void SetProperty(TComponent& c, const AnsiString& name, const LayoutValue& v) const;
    // The event's slot on `c`; false when neither this class nor a base has the event.
    bool FindEvent(TComponent& c, const AnsiString& name, LayoutEventSlot& slot) const;
    // A class whose table has been built (each control unit builds its tables at start-up).
    static bool IsKnownClass(const AnsiString& className);

protected:
    std::map<std::string, Setter> properties_;
    std::map<std::string, EventAccess> events_;

private:
    AnsiString className_;
    const LayoutClass* base_;
};

// Builds the table of class C:
//   static const LayoutClass table = LayoutTable<TEdit>("TEdit", TWinControl::Layout())
//       .Value("Text", &TEdit::Text)
//       .Event("OnChange", &TEdit::OnChange);
template <class C>
class LayoutTable : public LayoutClass {
public:
    typedef std::function<void(C&, const LayoutEntry&)> Rule;

    LayoutTable(const char* className, const LayoutClass& base) : LayoutClass(className, &base) {}
    // The table of a class with no base table.
    explicit LayoutTable(const char* className) : LayoutClass(className, nullptr) {}

    // A property with its own rule.
    LayoutTable& Set(const char* name, Rule rule) {
        properties_[name] = [rule](TComponent& c, const LayoutEntry& e) {
            rule(static_cast<C&>(c), e);
        };
        return *this;
    }
    // A property whose value goes straight into a property of the class, read by `read`.
    template <class T, class R>
    LayoutTable& Value(const char* name, Property<T> C::*p, R (*read)(const LayoutEntry&)) {
        return Set(name, [p, read](C& c, const LayoutEntry& e) { c.*p = T(read(e)); });
    }
    LayoutTable& Value(const char* name, Property<int> C::*p) { return Value(name, p, LayoutInt); }
    LayoutTable& Value(const char* name, Property<bool> C::*p) {
        return Value(name, p, LayoutBool);
    }
    LayoutTable& Value(const char* name, Property<AnsiString> C::*p) {
        return Value(name, p, LayoutString);
    }
    LayoutTable& Value(const char* name, Property<double> C::*p) {
        return Value(name, p, LayoutNumber);
    }
    // A design-time property with no effect here: its value is checked, then dropped.
    template <class R>
    LayoutTable& Ignore(const char* name, R (*check)(const LayoutEntry&)) {
        return Set(name, [check](C&, const LayoutEntry& e) { check(e); });
    }
    LayoutTable& Event(const char* name, TNotifyEvent C::*e) {
        events_[name] = [e](TComponent& c) {
            LayoutEventSlot s;
            s.notify = &(static_cast<C&>(c).*e);
            return s;
        };
        return *this;
    }
    LayoutTable& Event(const char* name, TKeyPressEvent C::*e) {
        events_[name] = [e](TComponent& c) {
            LayoutEventSlot s;
            s.keyPress = &(static_cast<C&>(c).*e);
            return s;
        };
        return *this;
    }
    LayoutTable& Event(const char* name, TCloseEvent C::*e) {
        events_[name] = [e](TComponent& c) {
            LayoutEventSlot s;
            s.close = &(static_cast<C&>(c).*e);
            return s;
        };
        return *this;
    }
};

// ---- string lists --------------------------------------------------------------

class TStrings {
public:
    TStrings();
    virtual ~TStrings() = default;
    virtual int Add(const AnsiString& s) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual int GetCount() const = 0;
    // An EStringListError-like Exception when the index is out of range.
    virtual AnsiString Get(int index) const = 0;
    virtual void Put(int index, const AnsiString& s) = 0;
    int IndexOf(const AnsiString& s) const;
    ReadProperty<int> Count;
    IndexedProperty<AnsiString> Strings;
    AnsiString operator[](int i) const { return Get(i); }
};
