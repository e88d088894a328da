// The capture's code loads when a capture is first asked for: the first picture of the
// map never waits for it. Nothing here draws.

/** The capture module, loaded once. */
export const loadCapture = () => import("./capture");

/** Starts the capture's workers ahead of a capture (loading its code first). */
export function prepareCapture(): void {
  void loadCapture().then((capture) => capture.prepareCapture());
}
