#include "chart/english_article.h"

#include <gtest/gtest.h>

namespace kestrova::chart {
namespace {

TEST(EnglishArticle, FollowsTheSpokenNumber) {
  const struct {
    std::uint64_t number;
    const char* article;
  } cases[] = {
      {1, "a"},      {8, "an"},     {11, "an"},  {12, "a"},    {18, "an"},    {20, "a"},
      {80, "an"},    {89, "an"},    {90, "a"},   {110, "a"},   {118, "a"},    {180, "a"},
      {800, "an"},   {811, "an"},   {1100, "a"}, {8000, "an"}, {11000, "an"}, {18500, "an"},
      {81000, "an"}, {111000, "a"}, {0, "a"},
  };
  for (const auto& c : cases) EXPECT_STREQ(IndefiniteArticle(c.number), c.article) << c.number;
}

}  // namespace
}  // namespace kestrova::chart
