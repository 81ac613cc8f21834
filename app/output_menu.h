// The items of the output menu. Fl_Menu_::add reads a label as a menu path and merges
// items whose labels differ only by '&', so two outputs such as "ab" and "a&b" would
// become one item; the items are built here instead and copied into the choice.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

class output_menu {
public:
    // Gives the choice one item per name, in order, none selected. Each item shows its
    // name exactly as written: the marks that FLTK draws specially ('&', '@') are doubled.
    void show_names(Fl_Choice& choice, const std::list<std::string>& names);

private:
    // The choice owns its copy of the items but not their labels: these stay alive until
    // the next show_names or the end of this object.
    std::vector<std::string> labels_;
};
