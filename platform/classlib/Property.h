// Properties as the class library has them: `Edit->Text = "";` calls the setter,
// `AnsiString s = Edit->Text;` the getter.
#pragma once

#include <functional>
#include <utility>

// Turns a getter and a setter callable into a member that reads and assigns like a plain field but
// stores no value. A read, call or comparison runs the getter again, so the result follows the
// owner's present state. The callables may capture their owner, so copy construction is deleted
// throughout. The indexed form hands out a small proxy that remembers the index until it is read
// or assigned.
template <typename T>
class Property {
public:
    typedef std::function<T()> Getter;
    typedef std::function<void(const T&)> Setter;

    Property(Getter g, Setter s) : get_(std::move(g)), set_(std::move(s)) {}
    Property(const Property&) = delete;

    operator T() const { return get_(); }
    T operator()() const { return get_(); }
    Property& operator=(const T& v) {
        set_(v);
        return *this;
    }
    // Sends the other property's current value through this setter. The implicit assignment would
    // copy both callables instead, tying this property to the other's owner.
    Property& operator=(const Property& other) {
        set_(other.get_());
        return *this;
    }

    friend bool operator==(const Property& p, const T& v) { return p.get_() == v; }
    friend bool operator==(const T& v, const Property& p) { return p.get_() == v; }
    friend bool operator!=(const Property& p, const T& v) { return !(p.get_() == v); }
    friend bool operator!=(const T& v, const Property& p) { return !(p.get_() == v); }

private:
    Getter get_;
    Setter set_;
};

// Read-only property.
template <typename T>
class ReadProperty {
public:
    typedef std::function<T()> Getter;
    explicit ReadProperty(Getter g) : get_(std::move(g)) {}
    ReadProperty(const ReadProperty&) = delete;
    operator T() const { return get_(); }
    T operator()() const { return get_(); }

private:
    Getter get_;
};

// Indexed property: `CheckListBox->Checked[i] = true;`
template <typename T>
class IndexedProperty {
public:
    typedef std::function<T(int)> Getter;
    typedef std::function<void(int, const T&)> Setter;
    IndexedProperty(Getter g, Setter s) : get_(std::move(g)), set_(std::move(s)) {}
    IndexedProperty(const IndexedProperty&) = delete;

    // Points back at the property, so it must not outlive it; the index reaches the callables
    // unchecked.
    class Ref {
    public:
        Ref(const IndexedProperty* p, int i) : p_(p), i_(i) {}
        operator T() const { return p_->get_(i_); }
        Ref& operator=(const T& v) {
            p_->set_(i_, v);
            return *this;
        }
        // Makes `p[1] = p[0]` read item 0 and store it in item 1; a default assignment would
        // merely repoint the temporary.
        Ref& operator=(const Ref& o) {
            p_->set_(i_, T(o));
            return *this;
        }
        friend bool operator==(const Ref& r, const T& v) { return T(r) == v; }
        friend bool operator!=(const Ref& r, const T& v) { return !(T(r) == v); }

    private:
        const IndexedProperty* p_;
        int i_;
    };
    Ref operator[](int i) const { return Ref(this, i); }

private:
    Getter get_;
    Setter set_;
};
