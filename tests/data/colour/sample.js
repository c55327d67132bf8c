/*
 * Shopping list: keeps items in local storage and draws them as a list.
 */
var STORAGE_KEY = "shopping-list";

function loadItems() {
    var raw = window.localStorage.getItem(STORAGE_KEY);
    if (raw == null) {
        return [];
    }
    try {
        return JSON.parse(raw);
    } catch (e) {
        alert("The saved list could not be read: " + e.message);
        return [];
    }
}

function saveItems(items) {
    window.localStorage.setItem(STORAGE_KEY, JSON.stringify(items));
}

// Draws every item; a click on one marks it as bought.
function draw(items) {
    var list = document.getElementById("list");
    list.innerHTML = '';
    for (var i = 0; i < items.length; i++) {
        var li = document.createElement("li");
        li.appendChild(document.createTextNode(items[i].name));
        if (items[i].bought) {
            li.className = 'bought';
        }
        li.onclick = (function (index) {
            return function () {
                items[index].bought = !items[index].bought;
                saveItems(items);
                draw(items);
            };
        })(i);
        list.appendChild(li);
    }
    document.title = items.length + " items";
}

window.onload = function () {
    var items = loadItems();
    document.forms[0].onsubmit = function () {
        var name = this.elements["name"].value;
        if (name.length > 0) {
            items.push({ name: name, bought: false });
            saveItems(items);
            draw(items);
        }
        return false;
    };
    draw(items);
};
