// The column-matching pages' own script, beside ../kel-bridge.js (which forwards the
// controls' actions to "sendMessage" and a drop of a drag source to "OnDropDrag" with
// the source cell's id and the id of the cell it fell on).
// Here: the drag function that the cells' onMouseDragRequest attribute names, the
// marking of the row under a dragged cell, and the clicks on the table list, which
// call "onTableRowClick" with the row's id. Nothing on the page is ever evaluated.
(function () {
  "use strict";

  var overRow = null;
  var dragged = null;

  function native(name) {
    if (typeof window.callNative === "function")
      window.callNative.apply(window, arguments);
  }

  function closest(node, tag) {
    for (var e = node; e && e.nodeType === 1; e = e.parentNode)
      if (e.tagName === tag)
        return e;
    return null;
  }

  function setOverRow(row) {
    if (overRow === row)
      return;
    if (overRow)
      overRow.classList.remove("drop-over");
    overRow = row;
    if (overRow)
      overRow.classList.add("drop-over");
  }

  function endDrag() {
    if (dragged)
      dragged.classList.remove("dragging");
    dragged = null;
    setOverRow(null);
  }

  // The drag function of the cells: called with the cell when its drag starts.
  window.test = function (cell) {
    dragged = cell;
    if (cell && cell.classList)
      cell.classList.add("dragging");
    return true;
  };

  document.addEventListener("dragover", function (event) {
    if (!dragged)
      return;
    var cell = closest(event.target, "TD");
    setOverRow(cell && /^Matching_/.test(cell.id) ? cell.parentNode : null);
  });

  document.addEventListener("drop", endDrag, true);
  document.addEventListener("dragend", endDrag);

  document.addEventListener("click", function (event) {
    var row = closest(event.target, "TR");
    if (!row || !row.id)
      return;
    var table = closest(row, "TABLE");
    if (table && table.id === "FileList")
      native("onTableRowClick", row.id);
  });
})();
