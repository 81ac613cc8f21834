// Builds the output menu's items from the model's output names.
#include "app/output_menu.h"

#include <utility>

namespace {
std::string label_for(const std::string& name) {
    std::string label;
    for (char c : name) {
        label += c;
        if (c == '&' || c == '@') {
            label += c;
        }
    }
    return label;
}
} // namespace

void output_menu::show_names(Fl_Choice& choice, const std::list<std::string>& names) {
    std::vector<std::string> labels;
    labels.reserve(names.size());
    for (const std::string& name : names) {
        labels.push_back(label_for(name));
    }
    // The extra item has a null text, which marks the end of an FLTK menu; without names it is the
    // only item.
    std::vector<Fl_Menu_Item> items(labels.size() + 1, Fl_Menu_Item{});
    for (std::size_t i = 0; i < labels.size(); ++i) {
        items[i].text = labels[i].c_str();
    }
    choice.copy(items.data());
    choice.value(-1);
    // The old labels are released only after the choice has dropped the items pointing to them.
    // Moving the vector keeps the new strings where they are.
    labels_ = std::move(labels);
}
