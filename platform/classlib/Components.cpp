/*
 * Keeps the owner tree, in which a component enters its owner's list when built and leaves it when
 * deleted, and finds layout properties and events by name. A layout assignment goes from the
 * component to the table of its own class, then along the base tables until one has the name.
 * Building a table also records its class name in a process-wide set, so a name counts as known
 * once its table has been constructed.
 */
#include "Components.h"

#include <algorithm>
#include <set>

// ---- components ----------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : Owner(owner) {
    if (owner) owner->components_.push_back(this);
}

TComponent::~TComponent() {
    destroyComponents();
    if (Owner) Owner->removeComponent(this);
}

void TComponent::removeComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
}

void TComponent::destroyComponents() {
    while (!components_.empty()) {
        // The entry is popped and the back pointer cleared before the delete, so the child's
        // destructor does not come back to search this list. The loop rereads the list each time,
        // so a child that deletes a sibling while dying does no harm.
        TComponent* c = components_.back();
        components_.pop_back();
        c->Owner = nullptr;
        delete c;
    }
}

const LayoutClass& TComponent::Layout() {
    static const LayoutClass table =
        LayoutTable<TComponent>("TComponent").Set("Name", [](TComponent& c, const LayoutEntry& e) {
            c.Name = LayoutIdent(e);
        });
    return table;
}

void TComponent::SetLayoutProperty(const AnsiString& name, const LayoutValue& value) {
    ClassLayout().SetProperty(*this, name, value);
}

// ---- layout tables -------------------------------------------------------------

namespace {

std::set<std::string>& knownClasses() {
    // Being local to the function, the set exists by the first insert, even when tables are built
    // during static initialisation.
    static std::set<std::string> names;
    return names;
}

}  // namespace

LayoutClass::LayoutClass(const char* className, const LayoutClass* base)
    : className_(className), base_(base) {
    knownClasses().insert(className);
}

void LayoutClass::SetProperty(TComponent& c, const AnsiString& name, const LayoutValue& v) const {
    for (const LayoutClass* t = this; t; t = t->base_) {
        // The most derived table is asked first, so an entry there hides one of the same name in a
        // base.
        auto it = t->properties_.find(name);
        if (it != t->properties_.end()) {
            it->second(c, LayoutEntry{name, v});
            return;
        }
    }
    throw Exception("unknown property " + name);
}

bool LayoutClass::FindEvent(TComponent& c, const AnsiString& name, LayoutEventSlot& slot) const {
    for (const LayoutClass* t = this; t; t = t->base_) {
        auto it = t->events_.find(name);
        if (it != t->events_.end()) {
            slot = it->second(c);
            return true;
        }
    }
    return false;
}

bool LayoutClass::IsKnownClass(const AnsiString& className) {
    return knownClasses().count(className) > 0;
}

// ---- string lists --------------------------------------------------------------

TStrings::TStrings()
    : Count([this] { return GetCount(); }),
      Strings([this](int i) { return Get(i); },
              [this](int i, const AnsiString& line) { Put(i, line); }) {}

int TStrings::IndexOf(const AnsiString& s) const {
    // The class library compares list lines without regard to case.
    AnsiString wanted = AnsiLowerCase(s);
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (AnsiLowerCase(Get(i)) == wanted) return i;
    return -1;
}
