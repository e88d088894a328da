// Fixed sizes and steps of the map. Values only; nothing here changes at run time.

import type { Viewport } from "./mapRecords";

export const NODE_WIDTH = 200;
export const NODE_HEIGHT = 80;
export const GRID_SIZE = 35;

export const MIN_ZOOM = 0.1;
export const MAX_ZOOM = 3;
export const EMPTY_FIT_ZOOM = 0.7;

export const WHEEL_STEP = 1.05;
export const KEY_STEP = 1.1;
/** Stage pixels left free around the cards by a fit. */
export const FIT_MARGIN = 120;
export const ANIMATION_MS = 300;
/** Map units of grid drawn beyond each edge of the visible area. */
export const GRID_MARGIN = 400;
/** Map units of background drawn beyond each edge of the visible area. */
export const BACKGROUND_MARGIN = 2000;
/** Map units beyond the visible area within which cards and arrows are still drawn. */
export const CULL_MARGIN = 150;

export const DEFAULT_VIEWPORT: Viewport = { zoom: 0.7, pan: { x: 0, y: 0 }, gridVisible: true };
