// Image captures of the map: the scene a capture draws and the workers that draw and
// encode it.

export { captureScene, type MapState } from "./captureScene";
export { drawPng, prepareCapture } from "./drawPng";
