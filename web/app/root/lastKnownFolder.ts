// The folder a missing file was last known in, read from its stored path alone: it never
// looks at the disk.

/** The path up to its last "\" when it holds one, else up to its last "/"; empty without either. */
export function lastKnownFolder(filePath: string): string {
  const cut = filePath.includes("\\") ? filePath.lastIndexOf("\\") : filePath.lastIndexOf("/");
  return cut < 0 ? "" : filePath.slice(0, cut);
}
