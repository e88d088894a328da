import React from "react";
import ReactDOM from "react-dom/client";
import "../styles/index.css";
import { startPage } from "./startup";

function App() {
  return <div className="h-screen w-screen bg-bg-primary text-text-primary" data-testid="app-root" />;
}

startPage();

ReactDOM.createRoot(document.getElementById("root")!).render(
  <React.StrictMode>
    <App />
  </React.StrictMode>,
);
