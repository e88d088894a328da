// All projects and which one is open.

import { create } from "zustand";
import { projectContains } from "../../search";
import { commands } from "../commands";
import type { Viewport } from "../../canvas/model";
import type { Id, Project, ProjectPayload } from "../types";
import { reuseUnchanged } from "./reuseUnchanged";

export interface ProjectState {
  projects: Project[];
  filteredProjects: Project[];
  currentProjectId: Id | null;
  isLoading: boolean;
  isSwitching: boolean;
  loadProjects(preferredId?: Id | null): Promise<Project[]>;
  createProject(payload: ProjectPayload): Promise<Project>;
  renameProject(id: Id, payload: ProjectPayload): Promise<Project>;
  deleteProject(id: Id): Promise<void>;
  setCurrentProject(id: Id | null): void;
  markSwitching(flag: boolean): void;
  updateViewport(id: Id, viewport: Viewport): Promise<Project>;
  updateProjectNotes(id: Id, notes: string | null): Promise<Project>;
  filterProjects(text?: string | null): void;
}

/** The preferred id when listed; else the current id when listed; else the first project. */
export function pickCurrentProjectId(
  currentId: Id | null,
  projects: readonly Project[],
  preferredId?: Id | null,
): Id | null {
  const listed = (id: Id | null | undefined) => id != null && projects.some((project) => project.id === id);
  if (listed(preferredId)) return preferredId!;
  if (projects.length === 0) return null;
  return listed(currentId) ? currentId : projects[0].id;
}

/** Projects whose name, notes or description contains the text, ignoring letter case. */
export function matchProjects(projects: readonly Project[], text?: string | null): Project[] {
  if (text == null || text.trim() === "") return [...projects];
  const needle = text.toLowerCase();
  return projects.filter((project) => projectContains(project, needle));
}

function replaceById(projects: readonly Project[], next: Project): Project[] {
  return projects.map((project) => (project.id === next.id ? next : project));
}

function newestFirst(projects: readonly Project[]): Project[] {
  // Array.prototype.sort is stable, so equal times keep their order.
  return [...projects].sort((a, b) => b.updatedAt - a.updatedAt);
}

export const useProjectStore = create<ProjectState>()((set, get) => ({
  projects: [],
  filteredProjects: [],
  currentProjectId: null,
  isLoading: false,
  isSwitching: false,

  async loadProjects(preferredId) {
    set({ isLoading: true });
    let projects: Project[];
    try {
      projects = reuseUnchanged(get().projects, await commands.listProjects());
    } catch (error) {
      set({ isLoading: false });
      console.error("loadProjects failed", error);
      throw error;
    }
    set({
      projects,
      filteredProjects: projects,
      currentProjectId: pickCurrentProjectId(get().currentProjectId, projects, preferredId),
      isLoading: false,
    });
    return projects;
  },

  async createProject({ name, description }) {
    let project: Project;
    try {
      project = await commands.createProject({ payload: { name, description } });
    } catch (error) {
      console.error("[projects] create failed", error);
      throw error;
    }
    set({ projects: newestFirst([project, ...get().projects]), currentProjectId: project.id });
    get()
      .loadProjects(project.id)
      .catch((error) => console.error("[projects] refresh after create failed", error));
    return project;
  },

  async renameProject(id, { name, description }) {
    const project = await commands.renameProject({ id, name, description });
    set({ projects: replaceById(get().projects, project) });
    return project;
  },

  async deleteProject(id) {
    await commands.deleteProject({ id });
    const projects = get().projects.filter((project) => project.id !== id);
    set({ projects, currentProjectId: pickCurrentProjectId(get().currentProjectId, projects) });
  },

  setCurrentProject(id) {
    set({ currentProjectId: id });
  },

  markSwitching(flag) {
    set({ isSwitching: flag });
  },

  async updateViewport(id, viewport) {
    const project = await commands.updateProjectViewport({
      payload: { id, zoom: viewport.zoom, panX: viewport.pan.x, panY: viewport.pan.y, gridVisible: viewport.gridVisible },
    });
    set({ projects: replaceById(get().projects, { ...project, pan: { ...project.pan } }) });
    return project;
  },

  async updateProjectNotes(id, notes) {
    const project = await commands.updateProjectNotes({ id, notes });
    set({
      projects: replaceById(get().projects, project),
      filteredProjects: replaceById(get().filteredProjects, project),
    });
    return project;
  },

  filterProjects(text) {
    set({ filteredProjects: matchProjects(get().projects, text) });
  },
}));

/** Whether an answer for this project may still be applied to the node and relationship lists. */
export function isCurrentProject(projectId: Id): boolean {
  return useProjectStore.getState().currentProjectId === projectId;
}

/** The record of the current project, or null when none is open. */
export function currentProject(): Project | null {
  const { projects, currentProjectId } = useProjectStore.getState();
  return projects.find((project) => project.id === currentProjectId) ?? null;
}
