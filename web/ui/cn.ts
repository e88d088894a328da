// Joins the kit's class names. A later utility replaces an earlier one of the same
// property; it never keeps both.

import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/**
 * Builds the merger's tables now rather than at the first render's first join (about 10 ms
 * of cold code): the page calls it while it waits for its first reads.
 */
export function prepareClassJoins(): void {
  twMerge("p-0 p-px");
}

/** Joins class names and lets a later utility replace an earlier one of the same property. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
