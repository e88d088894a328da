import { describe, expect, it } from "vitest";
import { splitArrows } from "./draggedArrows";

describe("arrows of a dragged card", () => {
  const arrows = [
    { id: 1, sourceId: 1, targetId: 2 },
    { id: 2, sourceId: 3, targetId: 4 },
    { id: 3, sourceId: 2, targetId: 3 },
    { id: 4, sourceId: 5, targetId: 5 },
    { id: 5, sourceId: 2, targetId: 2 },
    { id: 6, sourceId: 4, targetId: 1 },
  ];
  const ids = (list: Array<{ id: number }>) => list.map((r) => r.id);

  it.each([
    [2, [1, 3, 5], [2, 4, 6]],
    [1, [1, 6], [2, 3, 4, 5]],
    [5, [4], [1, 2, 3, 5, 6]],
    [9, [], [1, 2, 3, 4, 5, 6]],
  ])("card %i moves its own arrows, each once, and leaves the rest in list order", (card, moving, resting) => {
    const split = splitArrows(arrows, card);
    expect(ids(split.moving)).toEqual(moving);
    expect(ids(split.resting)).toEqual(resting);
  });

  it("keeps the very list when no card moves, so the arrows are not placed again", () => {
    const split = splitArrows(arrows, null);
    expect(split.resting).toBe(arrows);
    expect(split.moving).toEqual([]);
  });
});
