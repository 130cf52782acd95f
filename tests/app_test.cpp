// Start-up: the logical screen, the scenes and the state the first frame sees.
#include <gtest/gtest.h>

#include "fixture.h"
#include "tree/button.h"

namespace {

TEST(Display, LogicalScreenIs720WideAndAsHighAsTheDisplayDemands) {
  struct Case {
    double w, h, H, win_x, win_y;
  };
  const Case cases[] = {
      {1080, 1920, 1280, 180, 320},
      {1440, 3120, 1560, 360, 780},
      {1170, 2532, 720.0 * 2532 / 1170, 225, (2532 - 720.0 * 2532 / 1170) / 2},
  };
  for (const Case& c : cases) {
    fixture::App p(c.w, c.h);
    EXPECT_DOUBLE_EQ(p.globals().W, 720);
    EXPECT_DOUBLE_EQ(p.globals().H, c.H);  // not rounded
    const rt::DisplayRequest& d = p.world().display_request();
    EXPECT_DOUBLE_EQ(d.window_w, 720);
    EXPECT_DOUBLE_EQ(d.window_h, c.H);
    EXPECT_DOUBLE_EQ(d.surface_h, c.H);
    EXPECT_DOUBLE_EQ(d.gui_w, 720);
    EXPECT_DOUBLE_EQ(d.window_x, c.win_x);
    EXPECT_DOUBLE_EQ(d.window_y, c.win_y);
    EXPECT_EQ(d.system_ui_flags, 1);
    for (const rt::Scene& s : p.world().scenes()) {
      EXPECT_TRUE(s.views_enabled);
      EXPECT_DOUBLE_EQ(s.width, 720);
      EXPECT_DOUBLE_EQ(s.height, c.H);
      EXPECT_DOUBLE_EQ(s.view0.view.h, c.H);
      EXPECT_DOUBLE_EQ(s.view0.port.w, 720);
      EXPECT_EQ(s.view0.view.y, 0);
    }
  }
  EXPECT_NEAR(fixture::App(1170, 2532).globals().H, 1558.15, 0.01);
}

TEST(StartUp, TheFirstFrameIsTheTreeScenes) {
  fixture::App p;
  const auto& scenes = p.world().scenes();
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0].name, "rm_init");
  EXPECT_EQ(scenes[1].name, "rm_main");
  EXPECT_EQ(scenes[2].name, "rm_main_classic");
  EXPECT_EQ(p.world().scene().name, "rm_main");
  EXPECT_EQ(p.world().frame(), 0u);
  EXPECT_EQ(*p.globals().history, (std::vector<std::string>{"START"}));
  EXPECT_EQ(p.globals().height_room, 1344);  // the root builder's, after rm_init's 0
  EXPECT_EQ(p.world().count<tree::button>(), 9);
}

TEST(StartUp, SameSeedSameFrames) {
  // Determinism: two runs of the same script draw the same frames.
  auto run = [] {
    fixture::App p(1080, 1920, 1234);
    std::vector<float> xs;
    p.step(10);
    p.tap(150, 416);
    for (int i = 0; i < 60; ++i) {
      p.step();
      for (const rt::DrawCmd& c : p.draw_list().cmds) xs.push_back(c.x);
    }
    return xs;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace

namespace {

TEST(HeadlessPlatform, RenderTargetsHoldTheLastFrameUntilDiscarded) {
  fixture::App p;
  p.step(5);
  rt::Surfaces& s = p.world().surfaces();
  const int id = s.create(720, 1280);
  s.copy_last_frame(id);
  p.step();  // the ops run with the sixth frame, whose previous frame is the fifth
  ASSERT_EQ(p.render_targets().count(id), 1u);
  EXPECT_EQ(p.render_targets().at(id).copied_frame, 5u);
  EXPECT_EQ(p.render_targets().at(id).height, 1280);
  EXPECT_TRUE(s.exists(id));
  p.discard_render_targets();
  EXPECT_FALSE(s.exists(id));
  EXPECT_TRUE(p.render_targets().empty());
  s.copy_last_frame(id);  // a copy into a lost target does nothing
  p.step();
  EXPECT_TRUE(p.render_targets().empty());
}

}  // namespace
