// What the project export includes besides the map itself. Plain data; no rule lives here.

export interface BundleOptions {
  includeLabels: boolean;
  includeTags: boolean;
  includeNotes: boolean;
}

export const defaultBundleOptions: Readonly<BundleOptions> = Object.freeze({
  includeLabels: true,
  includeTags: true,
  includeNotes: true,
});
