// The FLTK message box behind fl_show_Smessages shows its text literally.
#include "app/message_box.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads the labels of the modal box once it is up, then closes it as a user would.
struct modal_reader {
    std::vector<std::string> labels;
    bool closed = false;

    static void poll(void* data) {
        auto* reader = static_cast<modal_reader*>(data);
        Fl_Window* box = Fl::modal();
        if (box == nullptr || !box->visible()) {
            Fl::repeat_timeout(0.01, poll, data);
            return;
        }
        for (int i = 0; i < box->children(); ++i) {
            const char* label = box->child(i)->label();
            reader->labels.push_back(label != nullptr ? label : "");
        }
        box->hide();
        reader->closed = true;
    }
};

TEST(MessageBox, ShowsTheTextLiterallyAndReturnsWhenClosed) {
    const std::string texts[] = {"file not selected!", "output y%s always true: \n\n PROPERTY "
                                                       "VERIFIED! \n\nresults in /m/100%d.rst"};
    for (const std::string& text : texts) {
        modal_reader reader;
        Fl::add_timeout(0.01, modal_reader::poll, &reader);
        show_in_message_box(text);
        EXPECT_TRUE(reader.closed);
        EXPECT_NE(std::find(reader.labels.begin(), reader.labels.end(), text), reader.labels.end())
            << text;
    }
}

} // namespace
