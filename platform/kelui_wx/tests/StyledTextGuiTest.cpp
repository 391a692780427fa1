// The editing component on the toolkit's styled-text control: the cases the headless
// model passes hold for the real control too.
#include "../../kelui/tests/EditEngineCases.h"
#include "GuiShots.h"

#include "kelui/CDialog.h"
#include "kelui/EditComponent.h"
#include "kelui/HeadlessEditEngine.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(StyledTextGui, BehavesAsTheEditorExpects)
{
    if (!std::getenv("DISPLAY") || !kel::ui::wx::install())
        GTEST_SKIP() << "no display";
    ASSERT_NE(kel::ui::loadComponentLibrary("Scintilla.dll"), nullptr);
    DialogTemplate frame;
    frame.caption = "host";
    frame.cx = 200;
    frame.cy = 100;
    CDialog host(frame, nullptr);
    kel::ui::wx::setModalShownHook([&](CWnd& window) {
        kel::ui::wx::setModalShownHook(nullptr);
        CWnd pane;
        ASSERT_TRUE(pane.CreateEx(0, "Scintilla", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 150), &window, 7));
        kel::ui::wx::test::settle(5);
        // The toolkit's control answers, not the model.
        EXPECT_EQ(dynamic_cast<kel::ui::HeadlessEditEngine*>(&kel::ui::editEngineOf(pane)), nullptr);
        for (const auto& c : kel::ui::test::kEditEngineCases) {
            SCOPED_TRACE(c.name);
            c.check(pane);
        }
        pane.DestroyWindow();
        host.EndDialog(IDOK);
    });
    EXPECT_EQ(host.DoModal(), IDOK);
    kel::ui::wx::uninstall();
}
