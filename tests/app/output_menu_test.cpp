// The output menu shows every name exactly as written, one item per output, none selected.
#include "app/output_menu.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <list>
#include <string>

namespace {

// Each test fills a real Fl_Choice through show_names and reads the items back from the widget.
// FLTK menus give a meaning to characters such as &, /, _ and @, so labels, flags and drawn widths
// are compared with the plain names. The size of a filled choice counts the closing empty item, so
// it is one more than the number of names.
class OutputMenu : public testing::Test {
protected:
    // The width of the item as the menu draws it (marks read, symbols drawn) against the
    // width of the name as plain text: equal when the name is shown as written.
    static void expect_drawn_as_written(const Fl_Menu_Item& item, const std::string& name) {
        fl_font(item.labelfont(), item.labelsize() != 0 ? item.labelsize() : FL_NORMAL_SIZE);
        // This is a global of FLTK: at 1 the measuring reads & as a shortcut mark, as a menu does.
        // It is put back so that later drawing is not affected.
        char previous = fl_draw_shortcut;
        fl_draw_shortcut = 1;
        int w = 0;
        int h = 0;
        // A width of 0 turns wrapping off, and the last argument has @ symbols drawn, so an
        // unescaped @ changes w.
        fl_measure(item.label(), w, h, 1);
        fl_draw_shortcut = previous;
        EXPECT_EQ(w, static_cast<int>(fl_width(name.c_str()))) << "label " << item.label();
    }

    Fl_Choice choice{0, 0, 100, 30};
    output_menu menu;
};

TEST_F(OutputMenu, NamesWithMenuMarksAreShownAsWritten) {
    const std::list<std::string> names = {"ab",  "a&b",  "&",   "a/b",   "/",   "_x",
                                          "x_y", "c\\d", "a|b", "@e",    "g@h", "ab@cd",
                                          "x@",  "@@",   "%s",  "a\\/b", "a&&b"};
    menu.show_names(choice, names);
    ASSERT_EQ(choice.size(), static_cast<int>(names.size()) + 1);
    int index = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Fl_Menu_Item& item = choice.menu()[index++];
        // A bare / would make a submenu and a leading _ a divider, and each sets a flag.
        EXPECT_EQ(item.flags, 0);
        expect_drawn_as_written(item, name);
    }
}

TEST_F(OutputMenu, NoItemIsSelectedAndPickingGivesTheOutputIndex) {
    menu.show_names(choice, {"y0", "y1", "y2"});
    EXPECT_EQ(choice.mvalue(), nullptr);
    EXPECT_EQ(choice.value(), -1);
    choice.value(2);
    EXPECT_EQ(choice.value(), 2);
    EXPECT_STREQ(choice.text(), "y2");
}

TEST_F(OutputMenu, ASecondModelReplacesTheItems) {
    menu.show_names(choice, {"first", "second", "third"});
    choice.value(1);
    menu.show_names(choice, {"z/1", "z/2"});
    ASSERT_EQ(choice.size(), 3);
    EXPECT_STREQ(choice.menu()[0].label(), "z/1");
    EXPECT_STREQ(choice.menu()[1].label(), "z/2");
    EXPECT_EQ(choice.mvalue(), nullptr);
}

TEST_F(OutputMenu, AModelWithoutOutputsGivesAnEmptyMenu) {
    menu.show_names(choice, {"y"});
    menu.show_names(choice, {});
    // The one item left is the closing one.
    EXPECT_EQ(choice.size(), 1);
    EXPECT_EQ(choice.mvalue(), nullptr);
}

TEST_F(OutputMenu, ClearingTheChoiceLeavesItEmpty) {
    menu.show_names(choice, {"y", "z"});
    choice.value(0);
    choice.clear();
    EXPECT_EQ(choice.size(), 0);
    EXPECT_EQ(choice.mvalue(), nullptr);
}

} // namespace
