// Platform as the web view's user agent tells it; chooses key glyphs, modifier and font.
// It reads the user agent only and never changes the page.

export type Platform = "mac" | "windows" | "other";

export function platformOf(userAgent: string): Platform {
  if (userAgent.includes("Macintosh") || userAgent.includes("Mac OS")) return "mac";
  if (userAgent.includes("Windows")) return "windows";
  return "other";
}

function currentUserAgent(): string {
  return typeof navigator === "undefined" ? "" : navigator.userAgent;
}

export function currentPlatform(): Platform {
  return platformOf(currentUserAgent());
}

export const isMac = currentPlatform() === "mac";
export const isWindows = currentPlatform() === "windows";
