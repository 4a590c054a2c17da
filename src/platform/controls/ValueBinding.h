#pragma once

#include <functional>
#include <memory>

#include "platform/controls/ChangeSignal.h"

namespace platform {

// Ties a control's value to one key of a model, both ways: the control calls the model's setter when the user
// changes it, and follows the model whenever the model's change signal fires (a setter run by undo, a copy …).
// Move-only; the connection to the model ends with the binding. Main thread only.
template <typename T> class ValueBinding {
public:
    using Getter = std::function<T()>;
    // May be empty: the control then only shows the model's value.
    using Setter = std::function<void(T)>;

    ValueBinding(Getter getter, Setter setter, ChangeSignal& changed)
        : _state(std::make_shared<State>(State {std::move(getter), std::move(setter), {}}))
    {
        std::weak_ptr<State> state = _state;
        _connection = changed.connect([state] {
            if (auto s = state.lock(); s && s->follow)
                s->follow(s->getter());
        });
    }

    // A key given by the model's getter and setter; the binding doesn't keep the model alive, and reads the
    // type's zero and writes nothing once the model is gone.
    template <typename Model, typename V>
    static ValueBinding to(std::shared_ptr<Model> const& model, V (Model::*getter)() const, void (Model::*setter)(V),
        ChangeSignal& changed)
    {
        std::weak_ptr<Model> weak = model;
        return ValueBinding(
            [weak, getter]() -> T {
                auto m = weak.lock();
                return m ? static_cast<T>(((*m).*getter)()) : T {};
            },
            [weak, setter](T value) {
                if (auto m = weak.lock())
                    ((*m).*setter)(static_cast<V>(value));
            },
            changed);
    }

    template <typename Model, typename V>
    static ValueBinding readOnly(std::shared_ptr<Model> const& model, V (Model::*getter)() const, ChangeSignal& changed)
    {
        std::weak_ptr<Model> weak = model;
        return ValueBinding(
            [weak, getter]() -> T {
                auto m = weak.lock();
                return m ? static_cast<T>(((*m).*getter)()) : T {};
            },
            {}, changed);
    }

    T value() const { return _state->getter(); }
    bool isReadOnly() const { return !_state->setter; }
    void setValue(T value) const
    {
        if (_state->setter)
            _state->setter(value);
    }
    // follow gets the model's value after each change the model reports.
    void onChange(std::function<void(T)> follow) { _state->follow = std::move(follow); }

private:
    struct State {
        Getter getter;
        Setter setter;
        std::function<void(T)> follow;
    };
    std::shared_ptr<State> _state;
    ChangeSignal::Connection _connection;
};

} // namespace platform
