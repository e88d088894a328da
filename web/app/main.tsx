import React from "react";
import ReactDOM from "react-dom/client";
import "../styles/index.css";

function App() {
  return <div className="h-screen w-screen bg-[#0B1120] text-slate-100" data-testid="app-root" />;
}

ReactDOM.createRoot(document.getElementById("root")!).render(
  <React.StrictMode>
    <App />
  </React.StrictMode>,
);
