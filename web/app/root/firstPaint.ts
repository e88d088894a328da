// When the page has put its first picture on screen: work the first picture does not need
// waits for this. It never delays anything by more than a short wait for an idle moment.

type IdleWindow = Window & { requestIdleCallback?: (done: () => void, options: { timeout: number }) => number };

/** Settles after the second animation frame from now (the first one painted), when the page is next idle. */
export function afterFirstPaint(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const idle = (window as IdleWindow).requestIdleCallback;
        if (idle) idle(() => resolve(), { timeout: 1000 });
        else setTimeout(resolve, 0);
      }),
    );
  });
}
