// A promise of the next animation frame: work awaited behind it starts after the page has
// drawn what was set before (an overlay, a capture's settings).

export function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => resolve());
    else setTimeout(resolve, 16);
  });
}
