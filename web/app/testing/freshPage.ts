// Test set-up shared by the page's store tests. Tests only; the page never imports it.

import { useProjectStore } from "../stores/projectStore";
import type { Project } from "../types";
import { installFakeCommands, type FakeCommands } from "./fakeCommands";
import { resetStores } from "./resetStores";

/** Stores as at page load, with a fresh in-memory native side behind the bridge. */
export function freshPage(): FakeCommands {
  resetStores();
  return installFakeCommands();
}

/** Seeds a project in the fake and makes it the open one, as the sidebar would. */
export function openProject(fake: FakeCommands, fields: Partial<Project> = {}): Project {
  const project = fake.seedProject(fields);
  const projects = [...useProjectStore.getState().projects, project];
  useProjectStore.setState({ projects, filteredProjects: projects, currentProjectId: project.id });
  return project;
}
