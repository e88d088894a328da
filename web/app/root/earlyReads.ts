// Begins the first reads as this module is evaluated. The page's entry imports it before
// anything else, so the commands run while the rest of the script (the interface, the map)
// is still being evaluated, and the first render finds them answered. It does nothing else.

import { beginFirstReads } from "./firstReads";

// How long the first render waits at most for the first reads: a large project's cards
// must not keep the whole interface off the screen.
const FIRST_READS_WAIT_MS = 250;

export const firstReadsSettled: Promise<void> = beginFirstReads(FIRST_READS_WAIT_MS);
