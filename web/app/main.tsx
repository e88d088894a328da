// The page's entry: installs the drag guard, exposes the stores to the end-to-end driver
// only, and renders the root. It never exposes anything outside a driven session.

// First, so that the first reads begin before the rest of the script is evaluated.
import { firstReadsSettled } from "./root/earlyReads";
import React from "react";
import ReactDOM from "react-dom/client";
import "../styles/index.css";
import { App } from "./App";
import { invokeCommand, writeFileBytes } from "./bridge";
import { readFileBytes } from "./file_reads";
import { importProjectBundle } from "../dialogs/project-file/importProjectBundle";
import { saveProjectBundle } from "../dialogs/project-file/saveProjectBundle";
import { AutoUpdater } from "./root/AutoUpdater";
import { shownDatabaseDamage } from "./root/damagedDatabase";
import { installDragLogging } from "./root/pageStart";
import { prepareClassJoins } from "../ui";
import { watchStartup } from "./root/startupMarks";
import { importBundlePorts, saveBundlePorts } from "./root/projectBundlePorts";
import { useDialogStore } from "./stores/dialogStore";
import { useHistoryStore } from "./stores/historyStore";
import { useNodeStore } from "./stores/nodeStore";
import { usePreferencesStore } from "./stores/preferencesStore";
import { useProjectStore } from "./stores/projectStore";
import { useViewStore } from "./stores/viewStore";
import { useViewDialogStore } from "./stores/viewDialogStore";

installDragLogging();
watchStartup();
// While the first reads are on their way, so that the first render finds this done.
prepareClassJoins();

// Only under the end-to-end driver: lets the tests reach the stores the page has no dialog for
// yet, the file writer that only exports reach otherwise, and the project file's save and
// import with their ports (a benchmark answers the choosers itself).
if (navigator.webdriver) {
  (window as unknown as { __corvantaTest: unknown }).__corvantaTest = {
    usePreferencesStore,
    useProjectStore,
    useNodeStore,
    useViewStore,
    useViewDialogStore,
    useDialogStore,
    useHistoryStore,
    writeFileBytes,
    readFileBytes,
    invokeCommand,
    projectFile: { saveProjectBundle, importProjectBundle, saveBundlePorts, importBundlePorts },
    shownDatabaseDamage,
  };
}

// The first render waits for the first reads (briefly at most): the first picture then holds
// the project list and its cards instead of an empty interface drawn again a moment later.
void firstReadsSettled.then(() =>
  ReactDOM.createRoot(document.getElementById("root")!).render(
    <React.StrictMode>
      <App />
      <AutoUpdater />
    </React.StrictMode>,
  ),
);
