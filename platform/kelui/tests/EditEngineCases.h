#pragma once
// Behaviour of the editing component that the editor relies on, as cases run on a
// pane: the headless model and the toolkit's control must both pass them.
#include "kelui/CWnd.h"
#include "kelui/SciMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kel::ui::test {

struct EditEngineCase {
    const char* name;
    std::function<void(CWnd& pane)> check;
};

inline intptr_t sci(CWnd& pane, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<intptr_t>(pane.SendMessage(message, wParam, lParam));
}

inline intptr_t sciText(CWnd& pane, UINT message, WPARAM wParam, const char* text)
{
    return sci(pane, message, wParam, reinterpret_cast<LPARAM>(text));
}

inline std::string paneText(CWnd& pane)
{
    std::string text(static_cast<size_t>(sci(pane, SCI_GETLENGTH)) + 1, '\0');
    sci(pane, SCI_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    return text;
}

inline const EditEngineCase kEditEngineCases[] = {
    {"a line put in above a marker moves it down",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "a\nb\nc");
         sci(p, SCI_MARKERADD, 1, 0);
         sci(p, SCI_SETSEL, 0, 0);
         sciText(p, SCI_REPLACESEL, 0, "x\n");
         EXPECT_EQ(sci(p, SCI_MARKERGET, 1) & 1, 0);
         EXPECT_EQ(sci(p, SCI_MARKERGET, 2) & 1, 1);
         EXPECT_EQ(sci(p, SCI_MARKERNEXT, 0, 1), 2);
     }},
    {"a line break inside a marked line keeps the marker on it",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "ab\ncd");
         sci(p, SCI_MARKERADD, 0, 0);
         sci(p, SCI_SETSEL, 1, 1);
         sciText(p, SCI_REPLACESEL, 0, "\n");
         EXPECT_EQ(sci(p, SCI_MARKERGET, 0) & 1, 1);
         EXPECT_EQ(sci(p, SCI_MARKERGET, 1) & 1, 0);
         EXPECT_EQ(sci(p, SCI_GETLINECOUNT), 3);
     }},
    {"a removed line's marker joins the line that takes its place",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "a\nb\nc");
         sci(p, SCI_MARKERADD, 2, 0);
         sci(p, SCI_SETSEL, 2, 4);
         sciText(p, SCI_REPLACESEL, 0, "");
         EXPECT_EQ(paneText(p), "a\nc");
         EXPECT_EQ(sci(p, SCI_MARKERGET, 1) & 1, 1);
         EXPECT_EQ(sci(p, SCI_MARKERPREVIOUS, 1, 1), 1);
         EXPECT_EQ(sci(p, SCI_MARKERPREVIOUS, 0, 1), -1);
     }},
    {"text is copied up to the buffer's length less one",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "abcdef");
         char buffer[8] = "zzzzzzz";
         EXPECT_EQ(sci(p, SCI_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
         EXPECT_STREQ(buffer, "abc");
         EXPECT_EQ(sci(p, SCI_GETLENGTH), 6);
     }},
    {"selection start past the caret takes the caret along",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "abcdefgh");
         sci(p, SCI_SETSEL, 2, 4);
         sci(p, SCI_SETSELECTIONSTART, 5);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONSTART), 5);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONEND), 5);
         sci(p, SCI_SETSEL, 6, 3);
         EXPECT_EQ(sci(p, SCI_GETCURRENTPOS), 3);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONSTART), 3);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONEND), 6);
         sci(p, SCI_SETSELECTIONEND, 1);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONSTART), 1);
         EXPECT_EQ(sci(p, SCI_GETSELECTIONEND), 1);
     }},
    {"braces match across nesting",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "f(a[1]{})");
         EXPECT_EQ(sci(p, SCI_BRACEMATCH, 1), 8);
         EXPECT_EQ(sci(p, SCI_BRACEMATCH, 8), 1);
         EXPECT_EQ(sci(p, SCI_BRACEMATCH, 3), 5);
         EXPECT_EQ(sci(p, SCI_BRACEMATCH, 0), -1);
     }},
    {"line ends are converted and lines counted",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "a\r\nb\rc\nd");
         EXPECT_EQ(sci(p, SCI_GETLINECOUNT), 4);
         sci(p, SCI_CONVERTEOLS, 2);
         EXPECT_EQ(paneText(p), "a\nb\nc\nd");
         EXPECT_EQ(sci(p, SCI_POSITIONFROMLINE, 3), 6);
         EXPECT_EQ(sci(p, SCI_LINEFROMPOSITION, 100), 3);
         sci(p, SCI_GOTOLINE, 2);
         EXPECT_EQ(sci(p, SCI_GETCURRENTPOS), 4);
     }},
    {"a search in the target is backwards when the target runs backwards",
     [](CWnd& p) {
         sciText(p, SCI_SETTEXT, 0, "ab ab ab");
         sci(p, SCI_SETSEARCHFLAGS, 0);
         sci(p, SCI_SETTARGETSTART, 8);
         sci(p, SCI_SETTARGETEND, 0);
         EXPECT_EQ(sciText(p, SCI_SEARCHINTARGET, 2, "ab"), 6);
         EXPECT_EQ(sci(p, SCI_GETTARGETSTART), 6);
         EXPECT_EQ(sci(p, SCI_GETTARGETEND), 8);
         sci(p, SCI_SETTARGETSTART, 1);
         sci(p, SCI_SETTARGETEND, 8);
         EXPECT_EQ(sciText(p, SCI_SEARCHINTARGET, 2, "ab"), 3);
         EXPECT_EQ(sciText(p, SCI_REPLACETARGET, static_cast<WPARAM>(-1), "xyz"), 3);
         EXPECT_EQ(paneText(p), "ab xyz ab");
     }},
};

} // namespace kel::ui::test
