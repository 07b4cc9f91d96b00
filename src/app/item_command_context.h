#pragma once
// What the item commands of the main window work with; the window owns all of it.
#include "app/main_state.h"

namespace arkelon {

class Speech;

struct ItemCommandContext {
    MainState& state;
    ListServices& services;
    Speech& speech;
};

// The row shown at `index`; empty outside the list.
inline RowRef rowAt(const ItemList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.rows().size())) return nullptr;
    return list.rows()[static_cast<size_t>(index)];
}

}  // namespace arkelon
