// Drag and drop of the column-matching pages, and the clicks on the table list.
// Cells the program marks as drag sources (attribute onMouseDragRequest="test", class
// "draggable") can be dragged; a drop reports the dragged cell's id and the id of the
// cell it was dropped on (an empty text outside any cell) to the native function
// "OnDropDrag". A click on a row of the table list calls "onTableRowClick" with the
// row's id. Everything on the page is program markup: no text is ever evaluated.
(function () {
  "use strict";

  var dragSourceId = null;
  var overRow = null;

  function callNative(name, args) {
    if (window.kel && typeof window.kel.callNative === "function")
      return window.kel.callNative(name, args);
    return undefined;
  }

  // The drag function named by the cells' onMouseDragRequest attribute: a cell may be
  // dragged when it carries an id.
  window.test = function (cell) {
    return !!(cell && cell.id);
  };

  function isDragSource(element) {
    return element.tagName === "TD" &&
      (element.hasAttribute("onmousedragrequest") || element.classList.contains("draggable"));
  }

  function enclosingCell(node) {
    while (node && node.nodeType === 1) {
      if (node.tagName === "TD" || node.tagName === "TH")
        return node;
      node = node.parentElement;
    }
    return null;
  }

  function markDragSources(root) {
    var cells = root.querySelectorAll ? root.querySelectorAll("td") : [];
    for (var i = 0; i < cells.length; ++i)
      if (isDragSource(cells[i]))
        cells[i].setAttribute("draggable", "true");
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

  function matchingRowOf(node) {
    var cell = enclosingCell(node);
    if (!cell || cell.tagName !== "TD" || !/^Matching_/.test(cell.id))
      return null;
    return cell.parentElement;
  }

  document.addEventListener("dragstart", function (event) {
    var cell = enclosingCell(event.target);
    if (!cell || !isDragSource(cell) || !window.test(cell)) {
      event.preventDefault();
      return;
    }
    dragSourceId = cell.id;
    cell.classList.add("dragging");
    if (event.dataTransfer) {
      event.dataTransfer.effectAllowed = "copyMove";
      event.dataTransfer.setData("text/plain", cell.id);
    }
  });

  document.addEventListener("dragover", function (event) {
    if (dragSourceId === null)
      return;
    event.preventDefault();
    setOverRow(matchingRowOf(event.target));
  });

  document.addEventListener("drop", function (event) {
    if (dragSourceId === null)
      return;
    event.preventDefault();
    var cell = enclosingCell(event.target);
    var targetId = cell && cell.tagName === "TD" && cell.id ? cell.id : "";
    var sourceId = dragSourceId;
    dragSourceId = null;
    setOverRow(null);
    callNative("OnDropDrag", [sourceId, targetId]);
  });

  document.addEventListener("dragend", function (event) {
    var cell = enclosingCell(event.target);
    if (cell)
      cell.classList.remove("dragging");
    dragSourceId = null;
    setOverRow(null);
  });

  document.addEventListener("click", function (event) {
    var node = event.target;
    while (node && node.nodeType === 1 && node.tagName !== "TR")
      node = node.parentElement;
    if (!node || node.nodeType !== 1 || !node.id)
      return;
    var table = node.parentElement;
    while (table && table.tagName !== "TABLE")
      table = table.parentElement;
    if (table && table.id === "FileList")
      callNative("onTableRowClick", [node.id]);
  });

  function start() {
    markDragSources(document);
    new MutationObserver(function (mutations) {
      for (var i = 0; i < mutations.length; ++i)
        for (var j = 0; j < mutations[i].addedNodes.length; ++j) {
          var node = mutations[i].addedNodes[j];
          if (node.nodeType !== 1)
            continue;
          if (isDragSource(node))
            node.setAttribute("draggable", "true");
          markDragSources(node);
        }
    }).observe(document.body, { childList: true, subtree: true });
  }

  if (document.readyState === "loading")
    document.addEventListener("DOMContentLoaded", start);
  else
    start();
})();
