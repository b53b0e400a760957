// Screen layer: background maps, their files and editing.
