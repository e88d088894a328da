import React from "react";
import ReactDOM from "react-dom/client";
import "../styles/index.css";
import { App } from "./App";
import { installDragLogging } from "./root/pageStart";
import { startPage } from "./startup";

startPage();
installDragLogging();

ReactDOM.createRoot(document.getElementById("root")!).render(
  <React.StrictMode>
    <App />
  </React.StrictMode>,
);
