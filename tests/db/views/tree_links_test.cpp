/*
 * Tests two helpers behind the tree view. preorder_parents gives each entry of a laid-out tree the
 * index of its parent in pre-order. pair_nodes_with_payloads maps each payload to the id of the
 * stored node that matches it, or to no id when none does.
 */
#include "db/views/tree_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/example_tree.h"

namespace corvanta {
namespace {

using testing::example_tree;

// The example tree lists the root, then A, B, B1, B2 and C. Index 0 is the root, so it has no
// parent; B1 and B2 point at B's index 2.
TEST(TreeLinks, ParentsFollowThePreOrderOfTheLayout) {
  auto parents = preorder_parents(example_tree());
  ASSERT_EQ(parents.size(), 6u);
  EXPECT_FALSE(parents[0].has_value());
  EXPECT_EQ(parents[1], 0u);  // A
  EXPECT_EQ(parents[2], 0u);  // B
  EXPECT_EQ(parents[3], 2u);  // B1
  EXPECT_EQ(parents[4], 2u);  // B2
  EXPECT_EQ(parents[5], 0u);  // C
}

NewNodePayload payload_at(const std::string& path, double x, double y) {
  NewNodePayload payload;
  payload.path = path;
  payload.pos_x = x;
  payload.pos_y = y;
  return payload;
}

FileNode stored(int64_t id, const NewNodePayload& payload) {
  FileNode node;
  node.id = id;
  node.file_path = payload.path;
  node.pos_x = payload.pos_x;
  node.pos_y = payload.pos_y;
  return node;
}

// A path match alone would give both replacement-path payloads the same node, so pairing must also
// compare position; that is how 8 and 9 land on the second and third payloads. A stored node that
// is left out yields nullopt in its payload's slot, and an empty store yields three nullopts.
TEST(TreeLinks, PairsStoredNodesWithTheirPayloads) {
  // Two payloads share one converted path; only the position tells them apart.
  const std::vector<NewNodePayload> payloads = {
      payload_at("/r/a", 0, 180), payload_at("/r/\xEF\xBF\xBD", 220, 180), payload_at("/r/\xEF\xBF\xBD", 440, 180)};

  auto all = pair_nodes_with_payloads(payloads, {stored(7, payloads[0]), stored(8, payloads[1]), stored(9, payloads[2])});
  EXPECT_EQ(all, (std::vector<std::optional<int64_t>>{7, 8, 9}));

  auto middle_missing = pair_nodes_with_payloads(payloads, {stored(7, payloads[0]), stored(9, payloads[2])});
  EXPECT_EQ(middle_missing, (std::vector<std::optional<int64_t>>{7, std::nullopt, 9}));

  auto none = pair_nodes_with_payloads(payloads, {});
  EXPECT_EQ(none, (std::vector<std::optional<int64_t>>(3)));
}

}  // namespace
}  // namespace corvanta
