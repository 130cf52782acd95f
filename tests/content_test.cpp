// The lexicon's shape: every figure and invariant the content promises.
#include "lexicon/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "common/contrast.h"
#include "tree/builders.h"

namespace {

using lexicon::Node;
using lexicon::NodeKind;

// Counts the parent links between a node and the root, whose parent is -1, so the root itself
// gives 0. Node 7 gives 3, by way of 8, 13 and 114. Each parent id on the way must belong to a
// node and the chain must reach the root, since the loop has no other end.
int depth_of(const Node& n) {
  int d = 0;
  for (const Node* p = &n; p->parent != -1; p = lexicon::find_node(p->parent)) ++d;
  return d;
}

// A mark counts only at the very end or before a space, so the point in "3.5" is passed over and
// "Well..." counts once, for its last dot. Empty text gives 0.
int sentences(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((s[i] == '.' || s[i] == '!' || s[i] == '?') && (i + 1 == s.size() || s[i + 1] == ' ')) ++n;
  return n;
}

// Builds the name a leaf should have: the parent's name, an underscore, then the label in lower
// case with each run of other characters turned into a single underscore. "A, B" under tree_0
// gives tree_0_a_b, because the comma and the space form one run.
std::string leaf_name(std::string_view parent, std::string_view label) {
  std::string out(parent);
  out += '_';
  bool run = false;
  for (char c : label) {
    // The casts matter because the character functions are undefined for negative values, which a
    // plain char may hold.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      run = false;
    } else if (!run) {
      out += '_';
      run = true;
    }
  }
  return out;
}

TEST(Content, ShapeOfTheTree) {
  std::map<int, int> per_count;  // children per branch
  int branches = 0, leaves = 0, leaves_d2 = 0, leaves_d3 = 0, max_depth = 0;
  std::set<int> ids;
  for (const Node& n : lexicon::nodes) {
    ids.insert(n.id);
    const int d = depth_of(n);
    max_depth = std::max(max_depth, d);
    if (n.kind == NodeKind::branch) {
      ++branches;
      ++per_count[n.child_count];
    } else {
      ++leaves;
      // The comparisons add 0 or 1. Together the two counts must reach all 85 leaves, which rules
      // out a leaf directly under the root.
      leaves_d2 += d == 2;
      leaves_d3 += d == 3;
    }
  }
  EXPECT_EQ(lexicon::nodes.size(), 111u);
  // As many distinct ids as nodes means no duplicates. With 4 and 114 as the ends, 114 - 4 + 1 =
  // 111 also leaves no gap.
  EXPECT_EQ(ids.size(), 111u);
  EXPECT_EQ(*ids.begin(), 4);
  EXPECT_EQ(*ids.rbegin(), 114);
  EXPECT_EQ(branches, 26);
  EXPECT_EQ(leaves, 85);
  EXPECT_EQ(leaves_d2, 12);
  EXPECT_EQ(leaves_d3, 73);
  EXPECT_EQ(max_depth, 3);
  // Keys are child counts, values the number of branches with that count. The values add up to the
  // 26 branches, and key times value adds up to 110, every node but the root.
  EXPECT_EQ(per_count,
            (std::map<int, int>{
                {2, 7}, {3, 3}, {4, 9}, {5, 1}, {6, 2}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}));
}

TEST(Content, EveryNodeHasOneParentAndIsReachableFromTheRoot) {
  // Filled from the child lists in a first pass, then held against each node's own parent field in
  // a second, so the two records of a link must agree whatever order the nodes are stored in.
  std::map<int, int> parent_of;
  for (const Node& n : lexicon::nodes)
    for (int i = 0; i < n.child_count; ++i) {
      // Has to run before the assignment below, which would hide a child listed twice or under two
      // branches.
      EXPECT_EQ(parent_of.count(n.children[i]), 0u) << n.children[i];
      parent_of[n.children[i]] = n.id;
    }
  for (const Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) {
      EXPECT_EQ(n.parent, -1);
      continue;
    }
    // Stops the test on a missing entry, because the subscript below would otherwise insert one
    // with parent 0 and upset the final size check.
    ASSERT_EQ(parent_of.count(n.id), 1u) << n.name;
    EXPECT_EQ(parent_of[n.id], n.parent) << n.name;
    EXPECT_EQ(n.kind == NodeKind::branch, n.child_count > 0) << n.name;
  }
  // One entry for each node except the root. A listed child id without a node, or the root listed
  // as a child, would make it larger.
  EXPECT_EQ(parent_of.size(), 110u);
}

TEST(Content, TheCategoriesAndEveryBranchInWalkOrder) {
  struct Branch {
    int id;
    const char* name;
    int parent;
    std::vector<int> children;
  };
  // Each branch is followed by everything below it before its next sibling, and the order of both
  // nodes and children is checked. The last number in a name counts branch siblings only: 111 is
  // the second child of 113 but is tree_0_0_0.
  const Branch expected[] = {
      {114, "tree_0", -1, {113, 107, 84, 71, 59, 40, 29, 21, 13}},
      {113, "tree_0_0", 114, {112, 111}},
      {111, "tree_0_0_0", 113, {110, 108, 109}},
      {107, "tree_0_1", 114, {106, 101, 98, 89}},
      {106, "tree_0_1_0", 107, {105, 104, 103, 102}},
      {101, "tree_0_1_1", 107, {100, 99}},
      {98, "tree_0_1_2", 107, {97, 96, 95, 94, 93, 92, 91, 90}},
      {89, "tree_0_1_3", 107, {88, 86, 87, 85}},
      {84, "tree_0_2", 114, {83, 76}},
      {83, "tree_0_2_0", 84, {82, 81, 80, 79, 78, 77}},
      {76, "tree_0_2_1", 84, {75, 74, 73, 72}},
      {71, "tree_0_3", 114, {70, 68, 67, 69}},
      {67, "tree_0_3_0", 71, {66, 65, 64, 63, 62, 61, 60}},
      {59, "tree_0_4", 114, {58, 47}},
      {58, "tree_0_4_0", 59, {57, 56, 55, 54, 53, 52, 51, 50, 49, 48}},
      {47, "tree_0_4_1", 59, {46, 45, 44, 43, 42, 41}},
      {40, "tree_0_5", 114, {39, 38, 37, 32}},
      {37, "tree_0_5_0", 40, {36, 35, 34, 33}},
      {32, "tree_0_5_1", 40, {31, 30}},
      {29, "tree_0_6", 114, {28, 27, 26}},
      {26, "tree_0_6_0", 29, {25, 24, 23, 22}},
      {21, "tree_0_7", 114, {20, 16}},
      {20, "tree_0_7_0", 21, {19, 18, 17}},
      {16, "tree_0_7_1", 21, {15, 14}},
      {13, "tree_0_8", 114, {8, 12, 11, 10, 9}},
      {8, "tree_0_8_0", 13, {7, 6, 5, 4}},
  };
  std::vector<const Node*> walk;
  for (const Node& n : lexicon::nodes)
    if (n.kind == NodeKind::branch) walk.push_back(&n);
  // Must stop the test on a mismatch, since the loop indexes the expected table by the walk's
  // position.
  ASSERT_EQ(walk.size(), std::size(expected));
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const Node& n = *walk[i];
    EXPECT_EQ(n.id, expected[i].id);
    EXPECT_EQ(n.name, expected[i].name);
    EXPECT_EQ(n.parent, expected[i].parent);
    EXPECT_EQ(std::vector<int>(n.children.begin(), n.children.begin() + n.child_count),
              expected[i].children)
        << n.name;
  }

  struct Category {
    const char* label;
    rt::Colour colour;
    int id;
    // Leaves at any depth below the category. FLORAL has 112 directly and three more under 111,
    // making 4; the nine figures add up to all 85 leaves.
    int leaves_below;
  };
  const Category cats[] = {
      {"FLORAL", {218, 13, 104}, 113, 4},
      {"FRUITY", {218, 29, 35}, 107, 18},
      {"SOUR/FERMENTED", {235, 180, 15}, 84, 10},
      {"GREEN/VEGETATIVE", {24, 122, 47}, 71, 10},
      {"OTHER", {10, 163, 181}, 59, 16},
      {"ROASTED", {201, 73, 48}, 40, 8},
      {"SPICES", {173, 33, 62}, 29, 6},
      {"NUTTY/COCOA", {168, 123, 100}, 21, 5},
      {"SWEET", {230, 88, 50}, 13, 8},
  };
  for (const Category& c : cats) {
    const Node* n = lexicon::find_node(c.id);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->label, c.label);
    EXPECT_EQ(n->colour, c.colour);
    int leaves = 0;
    // Climbs from each leaf towards the root and counts it if the category is on the way. The
    // climb ends when the root's parent, -1, finds no node.
    for (const Node& m : lexicon::nodes) {
      if (m.kind != NodeKind::leaf) continue;
      for (const Node* p = &m; p; p = lexicon::find_node(p->parent))
        if (p->id == c.id) ++leaves;
    }
    EXPECT_EQ(leaves, c.leaves_below) << c.label;
  }
}

TEST(Content, NamesFollowThePathRule) {
  for (const Node& n : lexicon::nodes) {
    if (n.kind != NodeKind::branch) continue;
    // Advances only for branch children, so leaves between them use up no number: 67 is the third
    // child of 71 and still ends in _0.
    int branch_index = 0;
    for (int i = 0; i < n.child_count; ++i) {
      const Node* c = lexicon::find_node(n.children[i]);
      const std::string want = c->kind == NodeKind::branch
                                   ? std::string(n.name) + "_" + std::to_string(branch_index++)
                                   : leaf_name(n.name, c->label);
      EXPECT_EQ(c->name, want);
      // Looking up the name must give back this same node, so two nodes sharing a name would fail
      // here.
      EXPECT_EQ(lexicon::find_node(c->name), c);
    }
  }
  // Names written out in full, so the rule is not judged by the helper alone.
  EXPECT_EQ(lexicon::find_node(7)->name, "tree_0_8_0_molasses");
  EXPECT_EQ(lexicon::find_node(33)->name, "tree_0_5_0_brown_roast");
}

TEST(Content, LabelsDefinitionsAndColours) {
  int one = 0, two = 0, total_len = 0, dark = 0, min_v = 255, max_v = 0;
  for (const Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    EXPECT_GE(n.label.size(), 3u);
    EXPECT_LE(n.label.size(), 17u);
    for (char c : n.label)
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ' || c == ',' || c == '-' || c == '/')
          << n.label;
    const int v = rt::colour_get_value(n.colour);
    // With no tint at exactly 100, the split into dark and light below does not depend on which
    // side the limit belongs to.
    EXPECT_NE(v, 100) << n.name;
    min_v = std::min(min_v, v);
    max_v = std::max(max_v, v);
    if (v < 100) {
      ++dark;
      EXPECT_EQ(n.kind, NodeKind::leaf);
      EXPECT_EQ(depth_of(n), 3) << n.name;
    }
    // Branches leave here, after the label and colour checks, so the length and sentence totals
    // cover leaves only.
    if (n.kind == NodeKind::branch) {
      EXPECT_TRUE(n.definition.empty());
      continue;
    }
    const std::string_view d = n.definition;
    EXPECT_GE(d.size(), 44u) << n.name;
    EXPECT_LE(d.size(), 204u) << n.name;
    EXPECT_EQ(d.find('#'), std::string_view::npos);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(d[0]))) << n.name;
    total_len += static_cast<int>(d.size());
    const int s = sentences(d);
    one += s == 1;
    two += s == 2;
  }
  // 78 and 7 make 85, so no definition has zero sentences or more than two.
  EXPECT_EQ(one, 78);
  EXPECT_EQ(two, 7);
  // The mean length must lie between 92 and 102 characters, a total of 7820 to 8670.
  EXPECT_NEAR(total_len / 85.0, 97, 5);
  EXPECT_EQ(dark, 4);
  EXPECT_EQ(min_v, 18);
  EXPECT_EQ(max_v, 254);
  for (int cat : {113, 107, 84, 71, 59, 40, 29, 21, 13})
    EXPECT_GE(rt::colour_get_value(lexicon::find_node(cat)->colour), 100);

  const Node* molasses = lexicon::find_node(7);
  EXPECT_EQ(molasses->colour, (rt::Colour{49, 13, 15}));
  EXPECT_EQ(molasses->definition.size(), 112u);
  EXPECT_EQ(sentences(molasses->definition), 1);
  EXPECT_EQ(lexicon::find_node(8)->colour, (rt::Colour{212, 90, 89}));
  EXPECT_EQ(lexicon::find_node(8)->label, "BROWN SUGAR");
}

// Every label and card text stands out from its tint by at least 4.5:1, the
// ratio readable body text needs. The nine category colours are given, and
// their labels are the large bold kind, for which 3:1 is the bar.
TEST(Content, TextIsReadableOnEveryTint) {
  const auto ratio = [](rt::Colour tint) {
    return common::contrast_ratio(common::text_colour_over(tint), tint);
  };
  EXPECT_NEAR(common::contrast_ratio(rt::c_black, rt::c_white), 21, 1e-9);
  // Lies below both limits used in the loop, which shows that the chosen text colour alone does
  // not guarantee a pass.
  EXPECT_NEAR(ratio({140, 38, 50}), 2.44, 0.01);  // a dark red, too dark for black text
  for (const Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    const bool category = n.parent == lexicon::root_id;
    EXPECT_GE(ratio(n.colour), category ? 3.0 : 4.5)
        << n.label << " (" << +n.colour.r << ", " << +n.colour.g << ", " << +n.colour.b << ")";
  }
}

TEST(Content, CheckIsTreeAnswersForBranchesBelowTheRootOnly) {
  // The 25 branches other than the root. 114 is left out on purpose, as the function must answer 0
  // for it.
  const std::set<int> branch_ids = {8,  13, 16, 20, 21, 26, 29, 32,  37,  40,  47,  58, 59,
                                    67, 71, 76, 83, 84, 89, 98, 101, 106, 107, 111, 113};
  // The range runs past both ends of the ids, 4 to 114, so leaves, the root, -1 and unused numbers
  // must all give 0.
  for (int id = -5; id <= 120; ++id)
    EXPECT_EQ(tree::check_istree(id), branch_ids.count(id) ? 1 : 0) << id;
}

}  // namespace
