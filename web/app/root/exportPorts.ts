// The platform operations the map exports use, taken from the window's plugins. It only
// forwards; every rule of an export lives in the exports themselves.

import type { ExportPorts } from "../../dialogs/export";
import { dialog, fs, path } from "../plugins";
import { showAlert } from "./alerts";

export const pageExportPorts: ExportPorts = {
  downloadDir: () => path.downloadDir(),
  join: (folder, name) => path.join(folder, name),
  saveDialog: (request) => dialog.save(request),
  writeFile: (target, bytes) => fs.writeFile(target, bytes),
  // The SVG goes as bytes in chunks, with the same limit and whole-or-nothing write as the rest.
  writeTextFile: (target, text) => fs.writeTextPieces(target, [text]),
  alert: showAlert,
};
