// The state each library module keeps for the running program (the archive
// library's template path and lock mode, the selection list's filter, the
// frame's remembered directory ...), held by the Runtime without the
// Runtime knowing the modules.
//
// Contract:
// - A module declares its state as a plain struct with default values and
//   reaches it with Of<State>(): made on first use, one per Runtime and
//   type, owned here.
// - Reset() gives every state its default values again (a program start);
//   states stay where they are, so a reference taken from Of() stays valid
//   for the life of the Runtime.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace suite::core {

class ModuleStates {
 public:
  template <class State>
  State& Of() {
    std::unique_ptr<Holder>& held = states_[std::type_index(typeid(State))];
    if (!held) held = std::make_unique<Held<State>>();
    return static_cast<Held<State>&>(*held).state;
  }

  void Reset() {
    for (auto& [type, held] : states_) held->Reset();
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
    virtual void Reset() = 0;
  };
  template <class State>
  struct Held final : Holder {
    State state{};
    void Reset() override { state = State{}; }
  };

  std::unordered_map<std::type_index, std::unique_ptr<Holder>> states_;
};

}  // namespace suite::core
