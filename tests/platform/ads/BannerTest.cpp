/*
 * Tests the set of banners that the simulated AdMob keeps on screen. Banners are keyed by name and
 * held in drawing order, and showing or removing one changes the list at once, with no time to
 * advance. A banner that cannot be shown leaves the list alone and adds a problem text instead.
 * Initialise must supply a banner unit first, which the fixture does and the last test does step
 * by step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAdMob.h"

namespace qv {
namespace {

class BannerTest : public ::testing::Test {
protected:
    BannerTest() : admob(SimulatedAdMobSettings{}) {
        admob.initialise("banner-unit", "interstitial-unit");
    }

    // Keeps the list order, in which the last banner is drawn on top, so comparing the result
    // checks stacking as well as membership.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const AdBanner& b : admob.banners()) out.push_back(b.name);
        return out;
    }

    SimulatedAdMob admob;
};

TEST_F(BannerTest, BannersStayByNameUntilRemoved) {
    const BannerSize medium = AdMobBridge::kMediumRectangle;
    admob.show_banner("TLS", medium.width, medium.height, AdMobBridge::kTopLeft, 0);
    admob.show_banner("TRS", medium.width, medium.height, AdMobBridge::kTopRight, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"TLS", "TRS"}));
    // A name that is not shown gives a null pointer, so the test has to stop here before the next
    // line follows it.
    ASSERT_NE(admob.banner("TRS"), nullptr);
    EXPECT_EQ(admob.banner("TRS")->rect, (AdRect{980, 0, 300, 250}));

    admob.remove_banner("TLS");
    EXPECT_EQ(names(), (std::vector<std::string>{"TRS"}));
}

TEST_F(BannerTest, ShowingAShownNameReplacesIt) {
    admob.show_banner("LS", 500, 280, 1, 0);
    admob.show_banner("GP", 280, 80, 3, 0);
    // The list goes from LS, GP to GP, LS: the old entry is dropped and the new one joins at the
    // end instead of taking the old place.
    admob.show_banner("LS", 320, 50, 8, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"GP", "LS"})) << "one LS, drawn on top";
    const AdBanner* ls = admob.banner("LS");
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(ls->width, 320);
    EXPECT_EQ(ls->position, 8);
}

TEST_F(BannerTest, RemovingANameNotShownDoesNothing) {
    admob.show_banner("bannerLevelComplete", 320, 50, 8, 0);
    admob.remove_banner("bannerLevelSelect");
    EXPECT_EQ(names(), (std::vector<std::string>{"bannerLevelComplete"}));
    EXPECT_TRUE(admob.problems().empty()) << "the game does this on purpose";
}

struct BadBanner {
    const char* label;
    // Each row spoils one of these and keeps the other two valid, so the refusal has a single
    // cause.
    int width, height, position;
};

// gtest prints the row by its label.
void PrintTo(const BadBanner& c, std::ostream* os) {
    *os << c.label;
}

class BadBannerTest : public ::testing::TestWithParam<BadBanner> {};

TEST_P(BadBannerTest, IsNotShownAndNamesTheProblem) {
    const BadBanner b = GetParam();
    SimulatedAdMob admob(SimulatedAdMobSettings{});
    admob.initialise("banner-unit", "interstitial-unit");
    admob.show_banner("GP", b.width, b.height, b.position, 0);
    EXPECT_TRUE(admob.banners().empty());
    ASSERT_EQ(admob.problems().size(), 1u);
    // The quotes are part of the search, so the problem must cite the banner by its quoted name.
    EXPECT_NE(admob.problems()[0].find("\"GP\""), std::string::npos) << admob.problems()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBannerTest,
                         ::testing::Values(BadBanner{"absolute_code_0", 320, 50, 0},
                                           BadBanner{"code_10", 320, 50, 10},
                                           BadBanner{"zero_width", 0, 50, 1},
                                           BadBanner{"negative_height", 320, -5, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BannerLifecycle, NoBannerBeforeInitialiseOrWithoutBannerUnit) {
    SimulatedAdMob admob(SimulatedAdMobSettings{});
    admob.show_banner("GP", 280, 80, 3, 0);
    EXPECT_TRUE(admob.banners().empty());
    // Initialising with an empty banner unit is not enough, and it must not block the later call
    // that supplies one.
    admob.initialise("", "interstitial-unit");
    admob.show_banner("GP", 280, 80, 3, 0);
    EXPECT_TRUE(admob.banners().empty());
    admob.initialise("banner-unit", "interstitial-unit");
    admob.show_banner("GP", 280, 80, 3, 0);
    EXPECT_EQ(admob.banners().size(), 1u);
}

}  // namespace
}  // namespace qv
